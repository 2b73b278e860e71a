/*
 * Tests the pick-ticket and saved-invoice detail form against a small data set built by
 * SalesViewTest. It checks the available-credit rounding and, for a shown ticket, the caption, the
 * sold-to and ship-to blocks, the header labels and the line grid; it also covers the cash and
 * unknown-account cases and each failure path. Every test calls Start before any Show call. Each
 * shown form lands in the CapturingDetailHost as a DetailSnapshot, while a lookup that finds
 * nothing adds a message and a routine error adds a log line instead. The last test reaches the
 * same form through the buttons of OpenSalesView.
 */
#include "sales/views/pts_detail.h"

#include <gtest/gtest.h>

#include "sales/views/open_sales_view.h"
#include "sales/views/sales_view_test_support.h"

namespace dv {
namespace {

using sales_views_test::Cust;
using sales_views_test::Doc;
using sales_views_test::SalesViewTest;
using testing::RemarkSlot;
using testing::Slot;

TEST(AvailableCredit, RoundsToWholeUnitsHalvesToEven) {
    const struct {
        int32_t limit;
        int64_t mtd, statement;
        const char* expected;
    } cases[] = {
        {500, 12040, 7960, "300.00"}, {500, 12050, 0, "380.00"},                         // 379.50
        {500, 12150, 0, "378.00"},                                                       // 378.50
        {500, 12049, 0, "380.00"},    {100, 20000, 0, "-100.00"}, {0, 150, 0, "-2.00"},  // -1.50
        {0, 250, 0, "-2.00"},                                                            // -2.50
    };
    for (const auto& c : cases) {
        // A fresh record for each case, so no field set by one case reaches the next.
        clsCustomers customer;
        customer.Credit_Limit = c.limit;
        customer.MTD_Tot_Bal = c.mtd;
        customer.Statement_Tot_Due = c.statement;
        EXPECT_EQ(AvailableCredit(customer), c.expected) << c.limit << " " << c.mtd;
    }
}

// Fixture with two customers and four documents. TICKI indexes three pick tickets: 500010 of
// customer 100, shipped to 200, with three line slots; 500020 of customer 200 with no ship-to; and
// 500030 of account 4242, which CUSTI lacks, shipped to 100. The fourth is a saved invoice, status
// 3, that only its head names.
class PTSDetailTest : public SalesViewTest {
  protected:
    PTSDetailTest() {
        AddCustomer({100,
                     "  ALPHA-FARMS",
                     "G",
                     500,
                     12040,
                     7960,
                     {"ATTN BOB ", "12 RIVER RD", "XENIA, OH 45385"}});
        AddCustomer({200, "BETA LAWN CARE", "C", 900, 0, 0, {"", "", "DAYTON, OH"}});
        const std::vector<std::string> lines = {
            Slot("120", "ABCDEF", "4", "BEARING", 25, 1999, 1200),
            RemarkSlot("CALL WHEN IN"),
            Slot("500", "LABOR", "", "SHOP LABOR", 10, -2500, 0),
        };
        // Doc fields in order are status, number, account, ship-to, counterman, salesman,
        // delivery, PO and sub-total. The first test reads counterman 12 from lblDtl(2), salesman
        // 5 from lblDtl(3), PO77 from lblDtl(4) and delivery 2 from lblDtl(5).
        Doc ticket{1, 500010, 100, 200, 12, 5, 2, "PO77", 4599};
        // Date 30524 is shown as 3/05/24. Pages {3, 0} make page 1 with the three slots plus an
        // empty second page, and the head returned is the last page written.
        ticket_head_ = AddDocument(ticket, 30524, {3, 0}, lines);
        AddTicket(ticket, ticket_head_);
        // Customer 200 buys on its own account with ship-to 0, so the form has no ship-to block.
        Doc own{1, 500020, 200, 0, 1, 2, 0, "", 100};
        AddTicket(own, AddDocument(own, 10224, {0}));
        // Account 4242 has no CUSTI key, while its ship-to 100 does.
        Doc stranger{1, 500030, 4242, 100, 1, 2, 0, "", 100};
        AddTicket(stranger, AddDocument(stranger, 10224, {0}));
        Doc saved{3, 700001, 100, 0, 4, 3, 1, "", 100};
        saved_head_ = AddDocument(saved, 111524, {0});
    }

    // Record numbers as AddDocument returned them; the saved head is the key that ShowSavedInvoice
    // and SetSavedSlot take.
    int32_t ticket_head_ = 0, saved_head_ = 0;
    // Collects every form shown, every message and every error, in call order.
    CapturingDetailHost host;
};

TEST_F(PTSDetailTest, PickTicketShowsCustomerShipToHeaderAndLines) {
    Start();
    ShowPickTicket("500010", host);
    ASSERT_EQ(host.shown.size(), 1u);
    const DetailSnapshot& form = host.shown[0];
    EXPECT_EQ(form.form_name, "frmPTSDetail");
    // Customer 100 carries credit code G and is shown as Charge; customer 200 with C, and the
    // unknown account, are shown as Cash below.
    EXPECT_EQ(form.caption, "Pick-Ticket # 500010         Sales type : Charge");
    // The name's leading blanks and the attention line's trailing blank are gone, and the lines
    // are joined by newlines.
    EXPECT_EQ(form.LabelText("lblCust"),
              "100\nALPHA-FARMS\nATTN BOB\n12 RIVER RD\nXENIA, OH 45385");
    // Empty address lines still give their newline, so the block keeps five lines.
    EXPECT_EQ(form.LabelText("lblShipto"), "200\nBETA LAWN CARE\n\n\nDAYTON, OH");
    EXPECT_EQ(form.LabelText("Label1(0)"), "Avail CR : ");
    // The same 300.00 as the first AvailableCredit case: 500 less 120.40 and 79.60.
    EXPECT_EQ(form.LabelText("lblDtl(0)"), "300.00");  // the sold-to customer's, not the ship-to's
    EXPECT_EQ(form.LabelText("Label1(3)"), "SM :  ");
    EXPECT_EQ(form.LabelText("lblDtl(1)"), "3/05/24");
    EXPECT_EQ(form.LabelText("lblDtl(2)"), "12");
    EXPECT_EQ(form.LabelText("lblDtl(3)"), "5");
    // The PO comes out padded to nine characters.
    EXPECT_EQ(form.LabelText("lblDtl(4)"), "PO77     ");
    EXPECT_EQ(form.LabelText("lblDtl(5)"), "2");
    const DetailSnapshot::Grid* grid = form.FindGrid(kPTSGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns,
              (std::vector<std::string>{"Line", "Part #", "Description", "Qty", "Net", "Cost"}));
    ASSERT_EQ(grid->rows.size(), 3u);
    // The part number is shown with a hyphen after its third character and padded, and the
    // description is padded too.
    EXPECT_EQ(grid->rows[0],
              (std::vector<std::string>{"120", "ABC-DEF            ", "BEARING              ", "2",
                                        "19.99", "12.00"}));
    // The remark slot shows REM in the Line column and a quantity of 0.
    EXPECT_EQ(grid->rows[1][0], "REM");
    EXPECT_EQ(grid->rows[1][3], "0");
    // A negative net keeps its sign: −2500 cents gives -25.00.
    EXPECT_EQ(grid->rows[2][4], "-25.00");
    EXPECT_EQ(grid->current_row, 0);
}

// Two lookups on one host, so the two snapshots sit in call order.
TEST_F(PTSDetailTest, CashCustomerNoShipToAndAnUnknownAccount) {
    Start();
    ShowPickTicket("500020", host);
    ShowPickTicket("500030", host);
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].caption, "Pick-Ticket # 500020         Sales type : Cash");
    EXPECT_EQ(host.shown[0].LabelText("lblShipto"), "");
    // Account 4242 is not in CUSTI: no sold-to block, no credit, "Cash"; its ship-to is shown.
    EXPECT_EQ(host.shown[1].caption, "Pick-Ticket # 500030         Sales type : Cash");
    EXPECT_EQ(host.shown[1].LabelText("lblCust"), "");
    EXPECT_EQ(host.shown[1].LabelText("lblDtl(0)"), "");
    // rfind(prefix, 0) == 0 tests that the block starts with customer 100's number and name.
    EXPECT_EQ(host.shown[1].LabelText("lblShipto").rfind("100\nALPHA-FARMS", 0), 0u);
}

// A status 3 document with no slots: the caption carries no number and the grid is empty.
TEST_F(PTSDetailTest, SavedInvoiceCaptionHasNoNumber) {
    Start();
    ShowSavedInvoice(std::to_string(saved_head_), host);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "Saved Invoice            Sales type : Charge");
    EXPECT_TRUE(host.shown[0].FindGrid(kPTSGrid)->rows.empty());
}

TEST_F(PTSDetailTest, AGoneTicketShowsAMessageAndErrorsGoToTheLog) {
    Start();
    // The lookup must be exact: a key between 500010 and 500020 gives the message, never a form.
    ShowPickTicket("500015", host);  // between two keys: never the next ticket's data
    EXPECT_TRUE(host.shown.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], TicketGoneMessage("500015"));
    // A ticket that is gone is not an error, so nothing is logged.
    EXPECT_TRUE(log.lines().empty());

    ShowSavedInvoice("9999", host);  // a head past the end of INVOL
    ShowPickTicket("ABC", host);     // no number
    EXPECT_TRUE(host.shown.empty());
    // Take empties the log, so later tests on the same fixture see only their own lines.
    const std::vector<std::string> lines = log.Take();
    // Each failure logs one line naming the routine and its error number: 81 for the head past the
    // end, 13 for the key that is no number.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("*Error in frmPTSDetail ShowSavedInvoice routine error # :  81  ", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("*Error in frmPTSDetail ShowPickTicket routine error # :  13  ", 0),
              0u)
        << lines[1];
}

TEST_F(PTSDetailTest, AFailedChainShowsAFailureRowAndIsLogged) {
    // Ticket 500040: head page 3 with a line, then a page numbered 0 in place of page 2: the
    // header's walk ends there, the lines' build fails on it.
    const std::vector<std::string> lines = {Slot("120", "ABCDEF", "4", "BEARING", 25, 1999, 1200)};
    Doc looping{1, 500040, 100, 0, 1, 2, 0, "", 100};
    const int32_t head = AddDocument(looping, 10224, {1, 1, 1}, lines);
    // Overwrites the record before the head with a page numbered 0 that still links to the record
    // before it.
    set.Records("INVOL").Set(head - 1, testing::Page(0, head - 2, {}, 1).bytes());
    AddTicket(looping, head);
    Start();
    ShowPickTicket("500040", host);
    ASSERT_EQ(host.shown.size(), 1u);
    const DetailSnapshot& form = host.shown[0];
    // The chain error is kept on the form itself as well as in the log, and the form is still
    // shown.
    ASSERT_EQ(form.errors.size(), 1u);
    EXPECT_EQ(form.errors[0].rfind("error # :  1030  Damaged page chain in file INVOL", 0), 0u)
        << form.errors[0];
    ASSERT_NE(form.FindGrid(kPTSGrid), nullptr);
    const auto& rows = form.FindGrid(kPTSGrid)->rows;
    ASSERT_FALSE(rows.empty());
    // The rows read before the failure stay; the last row carries kPTSFailureText in its second
    // column.
    EXPECT_EQ(rows.back()[1], kPTSFailureText);
    const std::vector<std::string> logged = log.Take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("*Error in frmPTSDetail ShowPickTicket routine error # :  1030  ", 0),
              0u)
        << logged[0];
}

TEST_F(PTSDetailTest, TheViewsButtonsOpenTheDetail) {
    // Directory block 301, sub-block 0, slot 0 names the saved invoice, so OpenSalesView lists it
    // as row 0 of its saved grid.
    SetSavedSlot(301, 0, 0, saved_head_);
    Start();
    auto view = Load<OpenSalesView>();
    // The detail host must be set before the clicks; the forms opened by the clicks land in it.
    view->SetDetailHost(&host);
    view->ButtonClick(kTicketsGrid, 0);
    view->ButtonClick(kSavedGrid, 0);
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].caption, "Pick-Ticket # 500010         Sales type : Charge");
    EXPECT_EQ(host.shown[1].caption, "Saved Invoice            Sales type : Charge");
    // Opening the detail leaves the tickets grid on its first row.
    EXPECT_EQ(view->tickets().CurrentRow(), 0);
}

}  // namespace
}  // namespace dv
