// Every view of the program, one declaration each, in no particular order: the declarations'
// ranks give the start-up's, File > Refresh's and the exit's orders (shell/view_declaration.h).
// A view's library is linked into dv_app in app/CMakeLists.txt.
#include "app/views.h"

#include <array>

#include "parts/views/inventory_view.h"
#include "parts/views/order_views.h"
#include "sales/views/ar_view.h"
#include "sales/views/gl_views.h"
#include "sales/views/open_sales_view.h"
#include "sales/views/profit_view.h"
#include "sales/views/sales_cash_view.h"
#include "service/views/shop_view.h"
#include "service/views/warranty_view.h"
#include "shell/main_tables.h"
#include "shell/recap_board.h"
#include "units/views/floor_plan_view.h"
#include "units/views/units_view.h"

namespace dv {
namespace {

// Open Shop Work's load reads the segment flag (option 317) that chooses the Billed Warranties
// form.
std::optional<bool> ShopSegmentFlag(const View& view) {
    // The hook takes any View. For a view that is not a ShopView the cast gives null and the hook
    // answers nullopt. For the shop view it passes on warranty_segments(), which is itself
    // optional, so an empty answer also comes through. In kViews only the Open Shop Work
    // declaration carries this hook; the test's "a second chooser" case shows that two
    // declarations carrying it is a fault.
    const auto* shop = dynamic_cast<const ShopView*>(&view);
    return shop != nullptr ? shop->warranty_segments() : std::nullopt;
}

// ranks: {start-up, refresh, unload, release}
constexpr std::array<ViewDeclaration, 14> kViews = {{
    {.form = kInventoryIdentity.form,
     .caption = "Parts",
     .node = {"I1", "A1", 0},
     .menu = {Menu::kInventory, 0, "Parts"},
     .ranks = {5, 1, 14, 2},
     .recap = kInventoryIdentity.recap,
     .make = MakeView<InventoryView>},
    {.form = kReturnsIdentity.form,
     .caption = "Returns",
     .node = {"A6", "A", 6},
     .menu = {Menu::kView, 6, "Returns"},
     .ranks = {9, 7, 7, 8},
     .recap = kReturnsIdentity.recap,
     .make = MakeView<ReturnsView>},
    {.form = kPurchaseOrdersIdentity.form,
     .caption = "Open Purchase Orders",
     .node = {"L1", "L", 1},
     .menu = {Menu::kView, 9, "Purchase Orders"},
     .ranks = {7, 8, 6, 9},
     .recap = kPurchaseOrdersIdentity.recap,
     .make = MakeView<PurchaseOrdersView>},
    {.form = kARIdentity.form,
     .caption = "Accounts Receivable",
     .node = {"A3", "A", 0},
     .menu = {Menu::kView, 0, "Accounts Receivable"},
     .ranks = {1, 2, 12, 3},
     .recap = kARIdentity.recap,
     .make = MakeView<ARView>},
    {.form = kOpenSalesIdentity.form,
     .caption = "Open Sales Orders",
     .node = {"A4", "A", 4},
     .menu = {Menu::kView, 4, "Open Sales Orders"},
     .ranks = {6, 6, 8, 7},
     .recap = kOpenSalesIdentity.recap,
     .make = MakeView<OpenSalesView>},
    {.form = kSalesCashIdentity.form,
     .caption = "Sales / Cash",
     .node = {"S1", "S", 1},
     .menu = {Menu::kView, 12, "Sales / Cash"},
     .ranks = {10, 10, 4, 11},
     .recap = kSalesCashIdentity.recap,
     .make = MakeView<SalesCashView>},
    {.form = kProfitIdentity.form,
     .caption = "Profit",
     .node = {"S2", "S", 0},
     .menu = {Menu::kView, 11, "Profit"},
     .ranks = {8, 11, 3, 12},
     .recap = kProfitIdentity.recap,
     .make = MakeView<ProfitView>},
    {.form = kGLAssetIdentity.form,
     .caption = "G/L Asset Total",
     .node = {"A5", "A", 2},
     .menu = {Menu::kView, 2, "G / L Assets"},
     .ranks = {3, 5, 9, 6},
     .recap = kGLAssetIdentity.recap,
     .make = MakeView<GLAssetView>},
    {.form = kGLLiabilityIdentity.form,
     .caption = "G/L Liabilites",
     .node = {"L2", "L", 0},
     .menu = {Menu::kView, 8, "G / L Liabilities"},
     .ranks = {4, 9, 5, 10},
     .recap = kGLLiabilityIdentity.recap,
     .make = MakeView<GLLiabilityView>},
    {.form = kFloorPlanIdentity.form,
     .caption = "Floor Plan",
     .node = {"I2", "A1", 1},
     .menu = {Menu::kInventory, 1, "Floor Plan"},
     .ranks = {2, 12, 2, 13},
     .recap = kFloorPlanIdentity.recap,
     .make = MakeView<FloorPlanView>},
    {.form = kUnitsIdentity.form,
     .caption = "Units",
     .node = {"I3", "A1", 2},
     .menu = {Menu::kInventory, 2, "Units"},
     .ranks = {12, 13, 1, 14},
     .recap = kUnitsIdentity.recap,
     .make = MakeView<UnitsView>},
    {.form = kShopIdentity.form,
     .caption = "Open Shop Work",
     .node = {"A2", "A", 5},
     .menu = {Menu::kView, 5, "Open Shop Jobs"},
     .ranks = {11, 3, 11, 4},
     .recap = kShopIdentity.recap,
     .segment_flag = ShopSegmentFlag,
     .make = MakeView<ShopView>},
    {.form = kPlainWarrantyIdentity.form,
     .caption = "Billed Warranties",
     .node = {kBilledWarrantiesKey, "A", 1},
     .menu = {Menu::kView, 1, "Billed Warranties"},
     .ranks = {13, 4, 10, 5},
     .recap = kPlainWarrantyIdentity.recap,
     .billed = BilledForm::kPlain,
     .make = MakeView<PlainWarrantyView>},
    {.form = kSegmentWarrantyIdentity.form,
     .caption = "Billed Warranties",
     .node = {kBilledWarrantiesKey, "A", 1},
     .menu = {Menu::kView, 1, "Billed Warranties"},
     .ranks = {13, 4, 15, 15},
     .recap = kSegmentWarrantyIdentity.recap,
     .billed = BilledForm::kSegments,
     .make = MakeView<SegmentWarrantyView>},
}};

}  // namespace

// Returns a span over the constexpr array, which lives as long as the program, so the span stays
// valid for every caller. The array's order means nothing. The ranks {start-up, refresh, unload,
// release} set every order, and each rank runs 1 to 15. The two Billed Warranties declarations
// share node, menu item and ranks 13 and 4, so they take one slot in the start-up and refresh
// orders. They differ in unload and release, 10 and 5 against 15 and 15, because those orders list
// both forms.
std::span<const ViewDeclaration> ViewDeclarations() {
    return kViews;
}

// Adds all fourteen declarations through the one-argument Add. HeadlessProgram and the walk test
// call this before any controller is made, so every controller finds each view's factory in the
// registry.
void RegisterViews(ViewRegistry& registry) {
    for (const ViewDeclaration& view : kViews) registry.Add(view);
}

// Adds the same fourteen declarations, but through the two-argument Add with nullptr as its second
// argument, unlike RegisterViews.
void DeclareViews(ViewRegistry& registry) {
    for (const ViewDeclaration& view : kViews) registry.Add(view, nullptr);
}

}  // namespace dv
