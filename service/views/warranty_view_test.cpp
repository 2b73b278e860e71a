/*
 * Checks the Billed Warranties filter and key split as tables, then loads both forms over a built
 * WARRL and WARRI set. It checks rows, totals, sorting, detail forms and error reports.
 * WarrantyViewTest adds one customer, 1001. It writes each Claim as a header record plus an
 * optional page, with a WARRI key holding Claim::key and pointing at that header. Each case calls
 * AddClaims, then Start, then Load. It then inspects the grid, the recap figure, the logs and the
 * details host.
 */
#include "service/views/warranty_view.h"

#include <gtest/gtest.h>

#include "service/views/service_view_test_support.h"

namespace dv {
namespace {

using namespace service_test;

// Each row gives status, reconciliation day and billing value, and whether the claim is listed. A
// nonzero reconciliation day drops a claim even when its billing value is set.
TEST(WarrantyFilter, ClaimTable) {
    const struct {
        int32_t status, reconciled, billed;
        bool listed;
    } cases[] = {
        {1, 0, 52024, true},      {2, 0, 52024, false}, {1, 0, 0, false},
        {1, 0, 10168, false},  // 1/1/68, the empty date
        {1, 0, 10101, true},   // 1/1/01: billed, no longer dropped
        {1, 0, 10100, true},      {1, 0, 10169, true},  {1, 0, 139999, true},  // no date: listed
        {1, 20100, 52024, false},                                              // reconciled
        {0, 0, 52024, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimIsBilled(c.status, c.reconciled, c.billed), c.listed)
            << c.status << " " << c.reconciled << " " << c.billed;
}

// The cases cover a key below 10, a key below 100, an exact hundred, a large shop reference and
// key 0.
TEST(WarrantySegments, KeyTable) {
    const struct {
        int32_t key;
        const char* shop_ref;
        const char* req;
    } cases[] = {{702, "7", "02"}, {910, "9", "10"},       {15, "", "15"}, {5, "", "05"},
                 {100, "1", "00"}, {700099, "7000", "99"}, {0, "", "00"}};
    for (const auto& c : cases) {
        std::string shop_ref, req;
        SplitSegmentKey(c.key, shop_ref, req);
        EXPECT_EQ(shop_ref, c.shop_ref) << c.key;
        EXPECT_EQ(req, c.req) << c.key;
    }
}

// The defaults make a listed claim for customer 1001. A shop_ref of 0 stores the key itself as the
// header's Shop_Ref.
struct Claim {
    int32_t key;
    int32_t status = 1;
    int32_t billed = 52024;  // mmddyy as stored
    int32_t reconciled = 0;
    std::vector<std::string> lines = {};
    int32_t customer = 1001;
    int32_t shop_ref = 0;  // the header's Shop_Ref when it is not the key
};

class WarrantyViewTest : public ServiceViewTest {
  protected:
    WarrantyViewTest() { AddCustomers({{1001, "HARLAN FARMS"}}); }

    // Headers in records 1 to n, then each claim's one page (no page: Inv_Ptr 0).
    void AddClaims(const std::vector<Claim>& claims) {
        auto& warrl = set.AddRecordFile("WARRL", 512);
        auto& warri = set.AddIndex("WARRI", 4);
        // Placeholder headers come first, so headers take records 1 to n and match the index
        // targets. Pages are appended after them and get record numbers above n.
        for (size_t i = 0; i < claims.size(); ++i) warrl.Add(RecordBuilder(512).Bin(1, 'C', 1));
        for (size_t i = 0; i < claims.size(); ++i) {
            const Claim& c = claims[i];
            // A claim with no lines stores page 0 at 509, and that claim's builder fails.
            const int32_t page = c.lines.empty() ? 0 : warrl.Add(Page(1, 1, 60124, c.lines));
            RecordBuilder h(512);
            // The positions match what Fill unpacks: status at 1, Shop_Ref at 5, the
            // reconciliation day at 401, the billing value at 403 and the customer at 409. Area
            // code 612 and phone 5551234 make the plain detail's "612-555-1234".
            h.Bin(1, 'C', c.status)
                .Bin(3, 'C', 12)
                .Bin(5, 'L', c.shop_ref != 0 ? c.shop_ref : c.key)
                .Bin(276, 'C', 612)
                .Bin(278, 'L', 5551234)
                .Text(304, "NORTHFIELD", 20)
                .Text(324, "12 MILL ROAD", 20)
                .Bin(401, 'C', c.reconciled)
                .Bin(403, 'D', c.billed)
                .Bin(409, 'L', c.customer)
                .Text(413, "CLAIM NAME", 20)
                .Text(433, "VESKAR", 10)
                .Text(443, "TRACTOR", 14)
                .Text(457, "SN111", 12)
                .Bin(481, 'L', 60000 + c.key % 1000)
                .Bin(509, 'L', page);
            // Each header replaces placeholder i + 1, the record that its WARRI key points to.
            warrl.Set(static_cast<int32_t>(i) + 1, h.bytes());
            warri.Add(RecordBuilder(4).Bin(1, 'L', c.key).str(), static_cast<int32_t>(i) + 1);
        }
    }
    static std::string Lab(int32_t tenths, int32_t net) {
        return Slot("500", "LAB", "LABOR", tenths, net, 0);
    }
    static std::string Part(int32_t tenths, int32_t net) {
        return Slot("120", "PRT", "PART", tenths, net, 100);
    }
};

// Of the seven claims, 7000 and 7004 are listed with figures, and 7006 is listed as a failure row
// because it has no page. The recap adds 6.00 + 2.50 for 7000 and 1.00 for 7004, giving $9.50.
TEST_F(WarrantyViewTest, PlainFormListsBilledClaimsWithTheirTotals) {
    AddClaims({
        {7000, 1, 52024, 0, {Lab(10, 250), Part(10, 600), RemarkSlot("AUTH 4411")}},
        {7001, 2, 52024, 0, {Part(10, 100)}},      // status 2
        {7002, 1, 0, 0, {Part(10, 100)}},          // not billed
        {7003, 1, 10168, 0, {Part(10, 100)}},      // the empty date
        {7004, 1, 10101, 0, {Part(10, 100)}},      // 1/1/01: listed
        {7005, 1, 52024, 20100, {Part(10, 100)}},  // reconciled
        {7006, 1, 139999, 0, {}},                  // no date and no pages: a failure row
    });
    Start();
    auto view = Load<PlainWarrantyView>();
    EXPECT_EQ(context.splash.progress(), "Loading Billed Warranties...");
    const GridModel& g = view->grid();
    EXPECT_EQ(Column(g, "Shop Ref"), (std::vector<std::string>{"7000", "7004", "7006"}));
    // The plain form shows the claim's name as stored, padded to its full width.
    EXPECT_EQ(Column(g, "Name")[0], "CLAIM NAME                    ");
    EXPECT_EQ(Column(g, "Name")[2], "Error in warranty detail");
    EXPECT_EQ(Column(g, "Brand/Type"),
              (std::vector<std::string>{"VESKAR - TRACTOR", "VESKAR - TRACTOR", ""}));
    EXPECT_EQ(Column(g, "Parts"), (std::vector<std::string>{"$6.00", "$1.00", "0"}));
    EXPECT_EQ(Column(g, "Labor"), (std::vector<std::string>{"$2.50", "$.00", "0"}));
    // The stored 52024 reads as mmddyy and shows as 5/20/2024. The failure row's 139999 is no date
    // and shows blank.
    EXPECT_EQ(Column(g, "Date Billed"), (std::vector<std::string>{"5/20/2024", "1/1/2001", ""}));
    EXPECT_EQ(Column(g, "ndate")[1], std::to_string(DayNumber(MakeDate(2001, 1, 1))));
    EXPECT_EQ(Column(g, "ndate")[2], "0");
    EXPECT_EQ(Column(g, "Invoice #")[2], "60006");  // a failure row keeps its invoice
    EXPECT_EQ(context.recap.Figure(recap::kWarranty).caption, "$9.50");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(event_log.entries().size(), 2u);
}

// With no keys at all, the grid is empty and the recap still shows a zero total.
TEST_F(WarrantyViewTest, EmptyIndexGivesTheZeroTotal) {
    AddClaims({});
    Start();
    auto view = Load<PlainWarrantyView>();
    EXPECT_EQ(view->grid().RowCount(), 0);
    EXPECT_EQ(context.recap.Figure(recap::kWarranty).caption, "$.00");
}

// Claim 910 names customer 4242, which the customer file lacks, so its name is "Customer Name Not
// Found". The parts and labor 1 + 2 + 3 + 4 dollars give $10.00.
TEST_F(WarrantyViewTest, SegmentFormSplitsTheKeyAndNamesFromTheCustomerFile) {
    AddClaims({
        {5, 1, 52024, 0, {Part(10, 100)}},
        {15, 1, 52024, 0, {Part(10, 200)}},
        {702, 1, 52024, 0, {Part(10, 300)}},
        {910, 1, 52024, 0, {Lab(10, 400)}, 4242},
    });
    Start();
    auto view = Load<SegmentWarrantyView>();
    const GridModel& g = view->grid();
    EXPECT_EQ(Column(g, "Shop Ref"), (std::vector<std::string>{"", "", "7", "9"}));
    EXPECT_EQ(Column(g, "Req"), (std::vector<std::string>{"05", "15", "02", "10"}));
    EXPECT_EQ(Column(g, "Name")[2].substr(0, 12), "HARLAN FARMS");
    EXPECT_EQ(Column(g, "Name")[3], "Customer Name Not Found");
    EXPECT_EQ(context.recap.Figure(recap::kWarranty).caption, "$10.00");

    // Sorting by Shop Ref and by Req never fails on the empty cells.
    view->HeaderClick(kWarrantyGrid, 0);
    EXPECT_EQ(Column(view->grid(), "Req"), (std::vector<std::string>{"10", "02", "05", "15"}));
    // In the segment form, index 1 is "Req". A second click on it reverses the order.
    view->HeaderClick(kWarrantyGrid, 1);
    EXPECT_EQ(Column(view->grid(), "Req"), (std::vector<std::string>{"02", "05", "10", "15"}));
    view->HeaderClick(kWarrantyGrid, 1);
    EXPECT_EQ(Column(view->grid(), "Req"), (std::vector<std::string>{"15", "10", "05", "02"}));

    // The detail of key 702, from its row.
    const int row = 2;  // "02" after the last sort: 15, 10, 05, 02
    view->ButtonClick(kWarrantyGrid, row + 1);
    ASSERT_EQ(details.shown.size(), 1u);
    // The caption shows key 702, rebuilt from the row's carried 7 and 2.
    EXPECT_EQ(details.shown[0].caption, "Warranty Detail ...   Shop reference : 702");
    // The segment form's customer block is the number and the customer-file name, with no phone
    // line.
    EXPECT_EQ(details.shown[0].LabelText("lblCust").substr(0, 17), "1001\nHARLAN FARMS");
    EXPECT_EQ(details.shown[0].LabelText("lblCust").back(), '\n');
}

TEST_F(WarrantyViewTest, PlainDetailShowsPhoneAndLeavesRemarksBare) {
    AddClaims({{7000, 1, 52024, 0, {Lab(15, 250), RemarkSlot("AUTH 4411")}}});
    Start();
    auto view = Load<PlainWarrantyView>();
    view->ButtonClick(kWarrantyGrid, 0);
    ASSERT_EQ(details.shown.size(), 1u);
    const DetailSnapshot& s = details.shown[0];
    EXPECT_EQ(s.form_name, "frmWarrDetail");
    EXPECT_EQ(s.caption, "Warranty Detail ...   Shop reference : 7000");
    // The plain block takes the name from the claim and adds the area code and the number
    // formatted as 000-0000.
    EXPECT_EQ(s.LabelText("lblCust"), "1001\nCLAIM NAME                    \n612-555-1234");
    EXPECT_EQ(s.LabelText("lblSn1").substr(0, 5), "SN111");
    EXPECT_EQ(s.LabelText("lblMisc").substr(0, 10), "NORTHFIELD");
    const DetailSnapshot::Grid* g = s.FindGrid(kWarrantyDetailGrid);
    ASSERT_EQ(g->rows.size(), 2u);
    EXPECT_EQ(g->rows[0][3], "1");
    EXPECT_EQ(g->rows[0][4], "2.50");
    EXPECT_EQ(g->rows[1][0], "REM");
    EXPECT_EQ(g->rows[1][2], "");  // a remark shows only its code and text
    EXPECT_EQ(g->rows[1][3], "");
}

// A listed claim whose Shop_Ref has no key of its own in WARRI (keyed apart, renumbered): its
// row is the failure row with no figures, the recap adds none of the next claim's figures a
// second time, and its detail is a message, never the next claim's lines under this caption.
TEST_F(WarrantyViewTest, AShopRefWithoutItsOwnKeyIsAFailureNeverTheNextClaim) {
    // The first claim is keyed 7000, but its header's Shop_Ref is 7001. The plain form keys the
    // builder by 7001, so the builder fails with 1041, the row gets no figures, and $8.00 comes
    // only from 7002.
    AddClaims(
        {{7000, 1, 52024, 0, {Lab(10, 250)}, 1001, 7001}, {7002, 1, 52024, 0, {Part(20, 400)}}});
    Start();
    auto view = Load<PlainWarrantyView>();
    const GridModel& g = view->grid();
    EXPECT_EQ(Column(g, "Shop Ref"), (std::vector<std::string>{"7001", "7002"}));
    EXPECT_EQ(Column(g, "Name")[0], "Error in warranty detail");
    EXPECT_EQ(Column(g, "Brand/Type")[0], "");
    EXPECT_EQ(Column(g, "Parts"), (std::vector<std::string>{"0", "$8.00"}));
    EXPECT_EQ(Column(g, "Labor"), (std::vector<std::string>{"0", "$.00"}));
    EXPECT_EQ(context.recap.Figure(recap::kWarranty).caption, "$8.00");
    // A failure row does not turn the recap figure red; only a load that fails does.
    EXPECT_FALSE(context.recap.Figure(recap::kWarranty).red);
    ASSERT_FALSE(event_log.entries().empty());
    // The builder's failure is written to the event log with its code 1041 and the missing key.
    EXPECT_NE(event_log.entries()[0].find(
                  "clsWarrDetail : GetDetail1041  No warranty claim for key 7001  GetDetail"),
              std::string::npos)
        << event_log.entries()[0];

    // The row's key is its Shop Ref, 7001. FindClaim finds no exact key, so a message names
    // frmWarranty and 1041, and no form is shown.
    view->ButtonClick(kWarrantyGrid, 0);
    EXPECT_TRUE(details.shown.empty());
    ASSERT_EQ(details.messages.size(), 1u);
    EXPECT_EQ(details.messages[0],
              "Error in frmWarranty grdWarr_BtnClick routine error # :  1041  No warranty claim "
              "for key 7001");

    // The next row's own claim still opens.
    view->ButtonClick(kWarrantyGrid, 1);
    ASSERT_EQ(details.shown.size(), 1u);
    EXPECT_EQ(details.shown[0].caption, "Warranty Detail ...   Shop reference : 7002");
}

// The second WARRI key points to record 99, so the walk fails on it with error 81 after one row.
// The row stays, the figure turns red with "Data Error !", and one "*" log line carries Load's
// "frmWarranty.form load" names.
TEST_F(WarrantyViewTest, ALoadThatFailsMarksLabel6AndKeepsItsRows) {
    AddClaims({{7000, 1, 52024, 0, {Lab(10, 250)}}, {7002, 1, 52024, 0, {Lab(10, 250)}}});
    sample::DataSetImage image = set.Build();
    // The second key points past WARRL's last record.
    sample::damage::SetRecordPointer(image, "WARRI", 1, 99);
    Start(image);
    auto view = Load<PlainWarrantyView>();
    EXPECT_EQ(view->grid().RowCount(), 1);
    EXPECT_TRUE(context.recap.Figure(recap::kWarranty).red);
    EXPECT_EQ(context.recap.Figure(recap::kWarranty).caption, "Data Error !");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("*Error in frmWarranty.form load routine error # :  81  ", 0),
              0u)
        << log.lines()[0];
}

}  // namespace
}  // namespace dv
