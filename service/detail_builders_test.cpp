#include "service/detail_builders.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/packed_text.h"
#include "records/event_log.h"
#include "sampledata/record_builder.h"
#include "test_support/engine_test.h"
#include "test_support/invoice_pages.h"

namespace dv {
namespace {

using sample::RecordBuilder;

using testing::Slot;
std::string Remark(std::string_view text) {
    return testing::RemarkSlot(text);
}
// A page of the shop or warranty file: the chain fields, the slots and the request segment.
RecordBuilder Page(int32_t status, int32_t page, int32_t link,
                   const std::vector<std::string>& slots, int32_t segment = 0) {
    return testing::Page(page, link, slots, -1, status).Bin(97, 'B', segment);
}

class DetailBuilders : public testing::EngineTest {
  protected:
    void SetUp() override {
        SetClock(testing::PageChainTestClock);
        ResetAlphabet();
        // INVOL: 1-2 a job of two requests (page 2 the head); 3 a one-page job with every
        // code; 4-5 pages 2 and 3 linking to each other; 6 page byte 0; 7 page byte 201; 8 a
        // page 3 linking to 1 (page 2 missing).
        auto& invol = set.AddRecordFile("INVOL", 512);
        invol.Add(Page(
            80, 1, 111524,
            {Slot("120", "ABCDEF", "4", "BEARING", 15, 1000, 600), Remark("CALL BEFORE PICKUP")},
            0));
        invol.Add(Page(
            80, 2, 1,
            {Slot("500", "LABOR", "", "SHOP LABOR", 20, 6500, 0), Remark("SECOND REQUEST")}, 2));
        invol.Add(
            Page(80, 1, 111524,
                 {Slot("500", "L", "", "", 20, 1500, 0), Slot("502", "F", "", "", 20, 1500, 0),
                  Slot("550", "M", "", "", 20, 1500, 0), Slot("120", "P", "", "", 20, 1500, 0),
                  Slot("50 ", "P", "", "", 19, 1500, 0), Remark("NOTHING")}));
        invol.Add(Page(80, 2, 5, {}));
        invol.Add(Page(80, 3, 4, {}));
        invol.Add(Page(80, 0, 1, {}));
        invol.Add(Page(80, 201, 1, {}));
        invol.Add(Page(80, 3, 1, {Slot("120", "TOP", "", "", 10, 1, 1)}));

        // WARRL: headers 1-5, then pages. WARRI keys 7000 (two pages), 7002 (one page), 7003
        // (Inv_Ptr 0), 7004 (a chain that loops), 7005 (page 2 missing below its head).
        auto& warrl = set.AddRecordFile("WARRL", 512);
        auto& warri = set.AddIndex("WARRI", 4);
        const int32_t keys[] = {7000, 7002, 7003, 7004, 7005};
        for (int i = 0; i < 5; ++i)
            warrl.Add(RecordBuilder(512).Bin(1, 'C', 1).Bin(5, 'L', keys[i]));
        const int32_t a1 = warrl.Add(Page(
            1, 1, 60124,
            {Slot("500", "LAB", "", "", 10, 2000, 0), Slot("120", "PRT", "", "", 30, 500, 200)}));
        const int32_t a2 =
            warrl.Add(Page(1, 2, a1,
                           {Slot("502", "FRT", "", "", 10, 700, 0),
                            Slot("550", "SUP", "", "", 20, 100, 0), Remark("AUTH 4411")}));
        const int32_t b1 = warrl.Add(Page(1, 1, 60124, {Slot("120", "ONE", "", "", 10, 99, 50)}));
        const int32_t l1 = warrl.Add(Page(1, 2, 0, {}));
        warrl.Set(l1, Page(1, 2, l1, {}).bytes());  // page 2 linking to itself
        const int32_t m1 = warrl.Add(Page(1, 1, 60124, {Slot("120", "LOW", "", "", 10, 300, 0)}));
        const int32_t m3 = warrl.Add(Page(1, 3, m1, {Slot("500", "HIGH", "", "", 10, 400, 0)}));
        const int32_t heads[] = {a2, b1, 0, l1, m3};
        for (int i = 0; i < 5; ++i) {
            RecordBuilder h(512);
            h.Bin(1, 'C', 1).Bin(5, 'L', keys[i]).Bin(509, 'L', heads[i]);
            warrl.Set(i + 1, h.bytes());
            warri.Add(RecordBuilder(4).Bin(1, 'L', keys[i]).str(), i + 1);
        }
        Start();
    }
    void TearDown() override {
        SetClock(nullptr);
        ResetAlphabet();
    }

    static std::string Stamp() { return "11/15/2024 : 2:05:09 PM : "; }

    RecordingEventLog events;
    ScopedEventLog installed_{events};
};

TEST_F(DetailBuilders, ShopRowsCarryTheirPagesRequest) {
    clsShopDetail d;
    d.ShopRec(2);
    d.GetDetail();
    EXPECT_FALSE(d.DetailError());
    const DetailReturn& rows = d.DetailReturn();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].code, "120");
    EXPECT_EQ(rows[0].text, "ABC-DEF" + std::string(12, ' '));
    EXPECT_EQ(rows[0].description, "BEARING" + std::string(14, ' '));
    EXPECT_EQ(rows[0].quantity, 1);  // 15 tenths
    EXPECT_EQ(rows[0].segment, 0);
    EXPECT_EQ(rows[1].code, "REM");
    EXPECT_EQ(rows[1].text.substr(0, 18), "CALL BEFORE PICKUP");
    EXPECT_EQ(rows[1].text.size(), 63u);
    EXPECT_EQ(rows[1].segment, 0);
    EXPECT_EQ(rows[2].segment, 2);
    EXPECT_EQ(rows[3], (DetailLine{"REM", rows[3].text, "", 0, 0, 0, 2}));
    EXPECT_EQ(d.ShopLabTotal(), 2 * 6500);
    EXPECT_EQ(d.ShopPartTotal(), 1000);
    EXPECT_TRUE(events.entries().empty());
}

TEST_F(DetailBuilders, ShopTotalsByCode) {
    clsShopDetail d;
    d.ShopRec(3);
    d.GetDetail();
    EXPECT_EQ(d.ShopLabTotal(), 3000);
    EXPECT_EQ(d.ShopFrtTotal(), 3000);
    EXPECT_EQ(d.ShopMiscTotal(), 3000);
    EXPECT_EQ(d.ShopPartTotal(), 3000 + 1500);  // "50 " is a parts line; 19 tenths count as 1
    EXPECT_EQ(d.ShopSupTotal(), 0);
    EXPECT_EQ(d.ShopTaxTotal(), 0);
    EXPECT_EQ(d.ShopDepTotal(), 0);
    EXPECT_EQ(d.DetailReturn().size(), 6u);
}

TEST_F(DetailBuilders, ShopChainFailuresAreLoggedUnderTheirProcedure) {
    const struct {
        int32_t head;
        std::vector<std::string> labels;  // in order
        size_t rows;
    } cases[] = {
        {0, {"clsShopDetail : GetDetail81"}, 0},
        {5, {"clsShopDetail : BuildPage1030", "clsShopDetail : BuildDetail81"}, 0},  // cycle
        {6, {"clsShopDetail : BuildPage1030", "clsShopDetail : BuildDetail81"}, 0},  // page 0
        {7, {"clsShopDetail : BuildPage1030", "clsShopDetail : BuildDetail81"}, 0},  // page 201
        // Page 3 links to page 1: page 2, never met, fails the build after page 1's rows.
        {8, {"clsShopDetail : BuildDetail81"}, 2},
        {99, {"clsShopDetail : GetDetail81"}, 0},
    };
    for (const auto& c : cases) {
        events.Clear();
        clsShopDetail d;
        d.ShopRec(c.head);
        d.GetDetail();
        EXPECT_TRUE(d.DetailError()) << c.head;
        EXPECT_EQ(d.DetailReturn().size(), c.rows) << c.head;
        ASSERT_EQ(events.entries().size(), c.labels.size()) << c.head;
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(events.entries()[i].rfind(Stamp() + c.labels[i] + "  ", 0), 0u)
                << events.entries()[i];
    }
    EXPECT_EQ(events.entries().back(),
              Stamp() + "clsShopDetail : GetDetail81  Illegal Record Number for File: INVOL and " +
                  "Record:  99  iLreadFile")
        << "the exact text of an engine error";
}

TEST_F(DetailBuilders, WarrantyTotalsCountFreightAndMiscAsParts) {
    clsWarrDetail d;
    d.ShopRef(7000);
    d.DDisplay(12345);  // changes nothing
    d.GetDetail();
    EXPECT_FALSE(d.DetailError());
    EXPECT_EQ(d.WarrLabTotal(), 2000);
    EXPECT_EQ(d.WarrPartTotal(), 1500 + 700 + 200);
    ASSERT_EQ(d.DetailReturn().size(), 5u);
    EXPECT_EQ(d.DetailReturn()[0].code, "500");  // page 1 first
    EXPECT_FALSE(d.DetailReturn()[0].segment.has_value());
    EXPECT_EQ(d.DetailReturn()[4], (DetailLine{"REM", d.DetailReturn()[4].text, "", 0, 0, 0, {}}));
}

// One builder for a long claim, a short one and failing ones: totals never carry over.
TEST_F(DetailBuilders, ReusedWarrantyBuilderNeverCarriesTotals) {
    clsWarrDetail d;
    d.ShopRef(7000);
    d.GetDetail();
    EXPECT_EQ(d.DetailReturn().size(), 5u);

    d.ShopRef(7002);
    d.GetDetail();
    EXPECT_FALSE(d.DetailError());
    EXPECT_EQ(d.DetailReturn().size(), 1u);
    EXPECT_EQ(d.WarrPartTotal(), 99);
    EXPECT_EQ(d.WarrLabTotal(), 0);

    // 7001 is not in WARRI: no claim, and none of the next claim's (7002's) lines or totals.
    d.ShopRef(7001);
    d.GetDetail();
    EXPECT_TRUE(d.DetailError());
    EXPECT_TRUE(d.DetailReturn().empty());
    EXPECT_EQ(d.WarrPartTotal(), 0);
    EXPECT_EQ(d.WarrLabTotal(), 0);
    ASSERT_EQ(events.entries().size(), 1u);
    EXPECT_EQ(events.entries()[0],
              Stamp() + "clsWarrDetail : GetDetail1041  No warranty claim for key 7001  GetDetail");

    // A key above every key: the same.
    d.ShopRef(9999999);
    d.GetDetail();
    EXPECT_TRUE(d.DetailError());
    EXPECT_TRUE(d.DetailReturn().empty());
    EXPECT_EQ(d.WarrPartTotal(), 0);
    ASSERT_EQ(events.entries().size(), 2u);
    EXPECT_EQ(events.entries()[1], Stamp() +
                                       "clsWarrDetail : GetDetail1041  No warranty claim for key "
                                       "9999999  GetDetail");

    // The flag and the rows come back on the next good claim.
    d.ShopRef(7002);
    d.GetDetail();
    EXPECT_FALSE(d.DetailError());
    EXPECT_EQ(d.WarrPartTotal(), 99);
}

TEST_F(DetailBuilders, WarrantyChainFailures) {
    const struct {
        int32_t key;
        std::vector<std::string> labels;
        size_t rows;
        int64_t parts, labor;
    } cases[] = {
        // Inv_Ptr 0: the walk and the build fail, nothing is built.
        {7003, {"clsWarrDetail : BuildPage81", "clsWarrDetail : BuildDetail81"}, 0, 0, 0},
        {7004, {"clsWarrDetail : BuildPage1030", "clsWarrDetail : BuildDetail81"}, 0, 0, 0},
        // Page 2 missing: page 1's rows and totals stay, page 3 is never reached.
        {7005, {"clsWarrDetail : BuildDetail81"}, 1, 300, 0},
    };
    clsWarrDetail d;
    for (const auto& c : cases) {
        events.Clear();
        d.ShopRef(7000);
        d.GetDetail();  // a claim with totals first
        d.ShopRef(c.key);
        d.GetDetail();
        EXPECT_TRUE(d.DetailError()) << c.key;
        EXPECT_EQ(d.DetailReturn().size(), c.rows) << c.key;
        EXPECT_EQ(d.WarrPartTotal(), c.parts) << c.key;
        EXPECT_EQ(d.WarrLabTotal(), c.labor) << c.key;
        ASSERT_EQ(events.entries().size(), c.labels.size()) << c.key;
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(events.entries()[i].rfind(Stamp() + c.labels[i] + "  ", 0), 0u)
                << events.entries()[i];
    }
}

}  // namespace
}  // namespace dv
