// The program's view declarations: each view whole, in the tree, the menus and every order, and
// the tables derived from them as the main window has always had them.
#include "app/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "parts/views/inventory_view.h"
#include "sales/views/ar_view.h"
#include "sales/views/gl_accounts.h"
#include "service/views/shop_view.h"
#include "service/views/warranty_view.h"
#include "shell/main_tables.h"
#include "shell/recap_board.h"
#include "units/views/floor_plan_view.h"
#include "units/views/units_view.h"

namespace dv {
namespace {

// Copies the views into strings so that EXPECT_EQ can compare against a braced list of literals
// and print both sides on failure.
std::vector<std::string> Texts(const std::vector<std::string_view>& in) {
    return {in.begin(), in.end()};
}

// A slot resolves to a form only once the segment flag is given. In the expected orders below, the
// Billed Warranties slot gives frmWarranty with false and frmWarSeg with true. Every other slot
// gives the same form either way.
std::vector<std::string> Forms(const std::vector<ViewSlot>& slots, bool segment_flag) {
    std::vector<std::string> out;
    for (const ViewSlot& s : slots) out.emplace_back(s.Form(segment_flag));
    return out;
}

bool Contains(const std::vector<std::string_view>& list, std::string_view form) {
    return std::find(list.begin(), list.end(), form) != list.end();
}

TEST(ViewDeclarations, EveryViewIsDeclaredWholeAndEveryTableHoldsIt) {
    // The program's own declarations must draw no problem at all. Each check this relies on is
    // spoiled one at a time in AHalfDeclaredViewIsFound.
    EXPECT_EQ(CheckViewDeclarations(ViewDeclarations()), std::vector<std::string>{});

    const MainTables t = BuildMainTables(ViewDeclarations());
    for (const ViewDeclaration& d : ViewDeclarations()) {
        SCOPED_TRACE(std::string(d.form));
        // Both Billed Warranties declarations find the same node here, A7 in the expected tree,
        // because they share kBilledWarrantiesKey and the caption.
        const auto node = std::find_if(t.tree.begin(), t.tree.end(),
                                       [&](const TreeNode& n) { return n.key == d.node.key; });
        ASSERT_NE(node, t.tree.end());
        EXPECT_EQ(node->text, d.caption);
        const MenuItem* item = t.FindMenuItem(d.menu.menu, d.menu.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->node, d.node.key);
        EXPECT_EQ(item->action, MenuAction::kShowView);
        // The two orders hold slots, not forms, so each declaration is sought by resolving with
        // the flag its own billed kind implies. frmWarSeg is found only with true, frmWarranty
        // only with false, and every other form with false.
        for (const auto* order : {&t.startup, &t.refresh}) {
            EXPECT_TRUE(std::any_of(order->begin(), order->end(), [&](const ViewSlot& s) {
                return s.Form(d.billed == BilledForm::kSegments) == d.form;
            }));
        }
        // Unload and release list forms outright, so both warranty forms must appear in each of
        // them, not just one slot.
        EXPECT_TRUE(Contains(t.unload, d.form));
        EXPECT_TRUE(Contains(t.release, d.form));
        // The factory makes the form the declaration names.
        ASSERT_NE(d.make, nullptr);
        // Builds a view just to read its form name. A factory that builds the wrong class fails
        // here even when the declaration's form string is right.
        EXPECT_EQ(d.make()->form_name(), d.form);
    }
    // Every place of every order is a declared view's (or the recap board's).
    const auto declared = [](std::string_view form) {
        // The recap board has places in the orders (frmRecap in unload and release) but no
        // declaration, so it is the one form allowed besides the declared ones.
        return form == form::kRecap ||
               std::any_of(ViewDeclarations().begin(), ViewDeclarations().end(),
                           [&](const ViewDeclaration& d) { return d.form == form; });
    };
    for (const auto* order : {&t.startup, &t.refresh}) {
        for (const ViewSlot& s : *order) {
            // Both resolutions of every slot are checked, so a slot whose segment form is
            // undeclared fails even though the plain form is declared.
            EXPECT_TRUE(declared(s.Form(false))) << s.key;
            EXPECT_TRUE(declared(s.Form(true))) << s.key;
        }
    }
    for (const auto* order : {&t.unload, &t.release}) {
        for (std::string_view f : *order) EXPECT_TRUE(declared(f)) << f;
    }
}

TEST(ViewDeclarations, TheTablesAreTheMainWindowsOwn) {
    const MainTables t = BuildMainTables(ViewDeclarations());
    std::vector<std::string> tree;
    // Each node prints as key<parent>, its text, then image and selected image run together. "A<>
    // Assets 11" has image 1 and selected image 1, and a root has an empty parent.
    for (const TreeNode& n : t.tree) {
        tree.push_back(std::string(n.key) + "<" + std::string(n.parent) + "> " +
                       std::string(n.text) + " " + std::to_string(n.image) +
                       std::to_string(n.selected_image));
    }
    // The tree is in pre-order, each parent followed by its children by place. Under A, Accounts
    // Receivable has place 0, Billed Warranties 1 and G/L Asset Total 2, and then comes the
    // Inventory Investment group. Its children I1, I2 and I3 (places 0, 1 and 2) follow it before
    // A4. Under S, Profit (place 0) precedes Sales / Cash (place 1).
    EXPECT_EQ(tree, (std::vector<std::string>{
                        "A<> Assets 11", "A3<A> Accounts Receivable 12",
                        "A7<A> Billed Warranties 12", "A5<A> G/L Asset Total 12",
                        "A1<A> Inventory Investment 12", "I1<A1> Parts 12", "I2<A1> Floor Plan 12",
                        "I3<A1> Units 12", "A4<A> Open Sales Orders 12", "A2<A> Open Shop Work 12",
                        "A6<A> Returns 12", "L<> Liabilities 11", "L2<L> G/L Liabilites 12",
                        "L1<L> Open Purchase Orders 12", "S<> Sales and Profit 11",
                        "S2<S> Profit 12", "S1<S> Sales / Cash 12", "R<> Recap 33"}));

    std::vector<std::string> menus;
    for (const MenuItem& m : t.menu_items) {
        // Prints menu.index caption and, when the item opens a node, ">" and its key. Index -1 is
        // the menu's own title. Separators ("-") and items with no node, such as the Inventory
        // submenu or Exit, print without ">".
        menus.push_back(std::to_string(static_cast<int>(m.menu)) + "." + std::to_string(m.index) +
                        " " + std::string(m.caption) +
                        (m.node.empty() ? std::string() : " >" + std::string(m.node)));
    }
    // View items fill indexes 0 to 6, 8 to 9 and 11 to 12 from the declarations. Indexes 7, 10, 13
    // and 14 belong to the shell: three separators and Recap. This is why "the shell's menu item"
    // case expects a fault at View 7.
    EXPECT_EQ(menus, (std::vector<std::string>{"0.-1 &File",
                                               "0.0 &Refresh",
                                               "0.1 -",
                                               "0.5 E&xit",
                                               "1.-1 &View",
                                               "1.0 Accounts Receivable >A3",
                                               "1.1 Billed Warranties >A7",
                                               "1.2 G / L Assets >A5",
                                               "1.3 Inventory",
                                               "1.4 Open Sales Orders >A4",
                                               "1.5 Open Shop Jobs >A2",
                                               "1.6 Returns >A6",
                                               "1.7 -",
                                               "1.8 G / L Liabilities >L2",
                                               "1.9 Purchase Orders >L1",
                                               "1.10 -",
                                               "1.11 Profit >S2",
                                               "1.12 Sales / Cash >S1",
                                               "1.13 -",
                                               "1.14 Recap >R",
                                               "2.0 Parts >I1",
                                               "2.1 Floor Plan >I2",
                                               "2.2 Units >I3",
                                               "3.-1 &Options",
                                               "3.0 View &Log File",
                                               "4.-1 &Help",
                                               "4.0 Dashvane &Help",
                                               "4.1 -",
                                               "4.2 &About Dashvane 2"}));

    // Start-up ranks 1 to 13 in order: AR 1, Floor Plan 2, G/L Assets 3 and so on to Units 12. The
    // Billed Warranties slot comes at 13, resolved with false here. The recap board has no place
    // in this order.
    EXPECT_EQ(Forms(t.startup, false),
              (std::vector<std::string>{"frmAR", "frmFp", "frmGLA", "frmGLL", "frmInv",
                                        "frmOpenSales", "frmPo", "frmProfit", "frmReturn",
                                        "frmSales", "frmShop", "frmUnits", "frmWarranty"}));
    EXPECT_EQ(Forms(t.startup, true).back(), "frmWarSeg");
    // Refresh ranks: Parts 1, AR 2, Open Shop Work 3, the warranty slot 4, and so on to Units 13.
    // With true the slot at rank 4 gives frmWarSeg.
    EXPECT_EQ(Forms(t.refresh, true),
              (std::vector<std::string>{"frmInv", "frmAR", "frmShop", "frmWarSeg", "frmGLA",
                                        "frmOpenSales", "frmReturn", "frmPo", "frmGLL", "frmSales",
                                        "frmProfit", "frmFp", "frmUnits"}));
    // Unload lists fifteen forms. frmRecap stands at rank 13, the one unload rank no declaration
    // takes, and frmWarSeg stands last at 15.
    EXPECT_EQ(Texts(t.unload), (std::vector<std::string>{
                                   "frmUnits", "frmFp", "frmProfit", "frmSales", "frmGLL", "frmPo",
                                   "frmReturn", "frmOpenSales", "frmGLA", "frmWarranty", "frmShop",
                                   "frmAR", "frmRecap", "frmInv", "frmWarSeg"}));
    // In release, frmRecap takes rank 1, which no declaration uses, and both warranty forms
    // appear: frmWarranty at 5 and frmWarSeg at 15.
    EXPECT_EQ(Texts(t.release), (std::vector<std::string>{
                                    "frmRecap", "frmInv", "frmAR", "frmShop", "frmWarranty",
                                    "frmGLA", "frmOpenSales", "frmReturn", "frmPo", "frmGLL",
                                    "frmSales", "frmProfit", "frmFp", "frmUnits", "frmWarSeg"}));
}

// A half-declared view is found: the program's declarations with one fault each.
struct BadCase {
    const char* name;
    // Each spoil changes a fresh copy of the declarations. The matching problem need only be a
    // substring of one message, so "place 0 below 'A1' is" leaves the rest of that message
    // unchecked.
    std::function<void(std::vector<ViewDeclaration>&)> spoil;
    const char* problem;
};

// Returns a reference into the vector. It assumes the form is among the declarations.
ViewDeclaration& Of(std::vector<ViewDeclaration>& views, std::string_view form) {
    return *std::find_if(views.begin(), views.end(),
                         [&](const ViewDeclaration& d) { return d.form == form; });
}

TEST(ViewDeclarations, AHalfDeclaredViewIsFound) {
    // The first two cases spoil the same way. Clearing Parts' refresh rank both leaves frmInv
    // without a rank and empties refresh rank 1, which only Parts held, so one change must draw
    // both problems.
    const BadCase cases[] = {
        {"a rank missing", [](auto& v) { Of(v, kInventoryIdentity.form).ranks.refresh = 0; },
         "frmInv: no refresh rank"},
        {"its place in the order left empty",
         [](auto& v) { Of(v, kInventoryIdentity.form).ranks.refresh = 0; },
         "refresh order: no view at rank 1"},
        {"a rank twice", [](auto& v) { Of(v, kARIdentity.form).ranks.unload = 1; },
         "unload order: rank 1 given twice"},
        {"a node below no group",
         [](auto& v) { Of(v, kFloorPlanIdentity.form).node.parent = "A9"; },
         "frmFp: tree node I2 below A9, which is no group node"},
        {"a node on a group's key", [](auto& v) { Of(v, kFloorPlanIdentity.form).node.key = "A1"; },
         "frmFp: tree node A1 is a group's"},
        {"a taken place", [](auto& v) { Of(v, kFloorPlanIdentity.form).node.place = 0; },
         "place 0 below 'A1' is"},
        {"a taken menu item", [](auto& v) { Of(v, kGLLiabilityIdentity.form).menu.index = 9; },
         "menu item View 9 is"},
        {"the shell's menu item", [](auto& v) { Of(v, kGLLiabilityIdentity.form).menu.index = 7; },
         "frmGLL: menu item View 7 is the shell's"},
        {"no menu item", [](auto& v) { Of(v, kGLLiabilityIdentity.form).menu.index = -1; },
         "frmGLL: no menu item"},
        {"a shared node", [](auto& v) { Of(v, kUnitsIdentity.form).node.key = "I2"; },
         "I2: tree node of several views"},
        {"one form of Billed Warranties",
         [](auto& v) { v.erase(v.begin() + (&Of(v, kSegmentWarrantyIdentity.form) - v.data())); },
         "frmWarranty: a form of Billed Warranties without the other"},
        {"the two forms unlike",
         [](auto& v) { Of(v, kSegmentWarrantyIdentity.form).menu.caption = "Warranties"; },
         "A7: the two forms of Billed Warranties are declared unlike"},
        {"a figure written twice",
         [](auto& v) {
             // Units then writes the Floor Plan figure too, so that figure has two writers: the
             // Floor Plan view and Units.
             Of(v, kUnitsIdentity.form).recap = {recap::kUnits, recap::kFloorPlan};
         },
         "recap figure 11: written by 2 views"},
        {"a figure nobody writes", [](auto& v) { Of(v, kARIdentity.form).recap = {}; },
         "recap figure 0: written by 0 views"},
        {"a second chooser",
         [](auto& v) {
             // Giving Accounts Receivable the shop's hook makes two declarations that choose the
             // Billed Warranties form.
             Of(v, kARIdentity.form).segment_flag = Of(v, kShopIdentity.form).segment_flag;
         },
         "Billed Warranties: chosen by more than one view's load"},
        {"a form twice", [](auto& v) { v.push_back(Of(v, kARIdentity.form)); },
         "frmAR: declared twice"},
    };
    for (const BadCase& c : cases) {
        // Each case starts again from the program's declarations, so the spoils never stack up.
        std::vector<ViewDeclaration> views(ViewDeclarations().begin(), ViewDeclarations().end());
        c.spoil(views);
        const std::vector<std::string> problems = CheckViewDeclarations(views);
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.problem) != std::string::npos;
        });
        // On failure it prints every problem found, so a message that has changed its wording can
        // be spotted.
        EXPECT_TRUE(found) << c.name << ": " << ::testing::PrintToString(problems);
    }
}

// A node below no group is not placed; the walk ends however the parents are declared.
TEST(ViewDeclarations, NodesBelowNoGroupStayOutOfTheTree) {
    // Floor Plan now hangs below I3 and Units below I2. Each names the other as parent and neither
    // reaches a group, so building the tables must still end.
    std::vector<ViewDeclaration> views(ViewDeclarations().begin(), ViewDeclarations().end());
    Of(views, kFloorPlanIdentity.form).node.parent = "I3";
    Of(views, kUnitsIdentity.form).node.parent = "I2";  // a loop of two
    const MainTables t = BuildMainTables(views);
    for (const TreeNode& n : t.tree) {
        EXPECT_NE(n.key, "I2");
        EXPECT_NE(n.key, "I3");
    }
    // Exactly two nodes drop out. Parts (I1) keeps its place under A1, and so does every other
    // node.
    EXPECT_EQ(t.tree.size(), BuildMainTables(ViewDeclarations()).tree.size() - 2);
}

}  // namespace
}  // namespace dv
