/*
 * Tests the Units view on sample data sets. It covers which lines and units reach the grid and
 * totals, sorting, how chain damage and key mismatches end the fill, the unit detail and
 * information forms, and UnitInfoRows' exact output. Each test writes records with the units_test
 * helpers and may damage the built image. It then starts the fixture on that image and loads the
 * view. The recorder host captures the forms shown and the messages given.
 */
#include "units/views/units_view.h"

#include <gtest/gtest.h>

#include "sampledata/damage.h"
#include "test_support/expect_error.h"
#include "units/record_chain.h"
#include "units/views/unit_detail.h"
#include "units/views/units_test_support.h"

namespace dv {
namespace {

using namespace units_test;

class UnitsViewTest : public views_test::ViewTest {
  protected:
    // Collects the forms and messages the detail handlers send to the host, so tests can inspect
    // them instead of a screen.
    CapturingDetailHost recorder;
};

// Ledger records: 1 -> 2 -> 0 (100.00 + 5.50, unit U1), 3 (-20.00, U6), 4 (7.00, U2), 5 (1.00,
// U3).
void WriteLedger(sample::DataSetWriter& set) {
    // Records are numbered from 1 in the order given. Record 1 links to 2, so a unit whose ledger
    // starts at 1 sums 10000 + 550 = 10550 cents.
    AddLedger(set,
              {{10000, 2, "U1"}, {550, 0, "U1"}, {-2000, 0, "U6"}, {700, 0, "U2"}, {100, 0, "U3"}});
}

// Day 1 reads as 1/1/68, the empty date: in stock here, unlike the Floor Plan view.
TEST_F(UnitsViewTest, UnitsInStockOfUnitLinesAddTheirLedgers) {
    AddLines(set, {{1, "UNITS", 'U'},
                   {2, "PARTS", 'P'},
                   {3, "EMPTY", 'U'},
                   {4, "CREDIT", 'U'},
                   {1000, "INTERNAL", 'U'}});
    AddUnits(set, {
                      {.line = 1, .number = "U1", .ledger = 1},
                      {.line = 1, .number = "U2", .sold_day = 1, .ledger = 4},
                      {.line = 1, .number = "U3", .sold_day = 20000, .ledger = 5},
                      {.line = 1, .number = "U4", .ledger = 0},
                      {.line = 2, .number = "U5", .ledger = 5},
                      {.line = 4, .number = "U6", .ledger = 3},
                      {.line = 1000, .number = "U7", .ledger = 5},
                  });
    WriteLedger(set);
    Start();
    auto view = Load<UnitsView>();
    const GridModel& g = view->grid();
    EXPECT_EQ(Column(g, "Line"), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(Column(g, "Total"), (std::vector<std::string>{"112.50", ".00", "-20.00"}));
    EXPECT_EQ(context.recap.Figure(recap::kUnits).caption, "$92.50");
    EXPECT_EQ(Caption(*view, "lblFpTot(0)"), "Total  : $92.50");

    // Each unit's cost is its own ledger only.
    view->SetDetailHost(&recorder);
    view->ButtonClick(kUnitsGrid, 0);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].caption, "Unit Detail");
    // The label reads "Line  1 - UNITS"; only its first 14 characters are compared.
    EXPECT_EQ(recorder.shown[0].labels[0].caption.substr(0, 14), "Line  1 - UNIT");
    ASSERT_EQ(recorder.shown[0].grids[0].rows.size(), 3u);
    // Unit numbers come back padded to 8, as stored.
    EXPECT_EQ(recorder.shown[0].grids[0].rows[0][1], "U1      ");
    EXPECT_EQ(recorder.shown[0].grids[0].rows[0][4], "105.50");
    EXPECT_EQ(recorder.shown[0].grids[0].rows[1][4], "7.00");
    EXPECT_EQ(recorder.shown[0].grids[0].rows[2][4], ".00");
    EXPECT_EQ(recorder.shown[0].grids[0].rows[2][5], "1");
}

// Sorting by Total must compare values. Descending as text, "9.00" would come above "20.00" and
// "1,000.00".
TEST_F(UnitsViewTest, NoUnitLineShowsZeroAndTotalSortsAsANumber) {
    AddLines(set, {{1, "A", 'U'}, {2, "B", 'U'}, {3, "C", 'U'}});
    AddUnits(set, {{.line = 1, .number = "U1", .ledger = 1},
                   {.line = 2, .number = "U2", .ledger = 3},
                   {.line = 3, .number = "U3", .ledger = 4}});
    // Entry 2 lies on no chain, so U1's line totals only 9.00.
    AddLedger(set, {{900, 0, "U1"}, {0, 0, "U1"}, {100000, 0, "U2"}, {2000, 0, "U3"}});
    Start();
    auto view = Load<UnitsView>();
    view->HeaderClick(kUnitsGrid, 4);  // descending, by value: 1,000.00 above 20.00 above 9.00
    EXPECT_EQ(Column(view->grid(), "Total"),
              (std::vector<std::string>{"1,000.00", "20.00", "9.00"}));
    // Column 2 is the hidden ndateIn, so this click only changes the direction state. Clicking
    // Line then gives a descending order.
    view->HeaderClick(kUnitsGrid, 2);  // hidden: flips only
    view->HeaderClick(kUnitsGrid, 0);  // descending again
    EXPECT_EQ(Column(view->grid(), "Line"), (std::vector<std::string>{"3", "2", "1"}));

    Reset();
}

class UnitsChainTest : public UnitsViewTest {
  protected:
    void ExpectFillError(ChainDamage damage, int32_t number) {
        AddLines(set, {{1, "FIRST", 'U'}, {2, "SECOND", 'U'}});
        AddUnits(set, {{.line = 1, .number = "U3", .ledger = 5},
                       {.line = 2, .number = "U1", .ledger = 1}});
        WriteLedger(set);
        sample::DataSetImage image = set.Build();
        damage(image, "LUNITL", 61, 4, 0);
        Start(image);
        auto view = Load<UnitsView>();
        EXPECT_EQ(Column(view->grid(), "Line"), (std::vector<std::string>{"1"}));  // kept
        EXPECT_EQ(context.recap.Figure(recap::kUnits).caption, "Data Error !");
        EXPECT_TRUE(context.recap.Figure(recap::kUnits).red);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("*Error in frmUnits GetUnitData routine error # :  " +
                                           std::to_string(number) + "  Damaged chain in LUNITL",
                                       0),
                  0u);
        // The good line's detail still opens.
        view->SetDetailHost(&recorder);
        view->ButtonClick(kUnitsGrid, 0);
        EXPECT_TRUE(recorder.shown.size() == 1u && recorder.messages.empty());
    }
};

TEST_F(UnitsChainTest, ALoopingLedgerChainTakesTheFillsErrorPath) {
    ExpectFillError(&sample::damage::LoopRecordChain, err::kChainCycle);
}

TEST_F(UnitsChainTest, ALedgerPointerPastTheLastRecordTakesTheFillsErrorPath) {
    ExpectFillError(&sample::damage::ChainPastLastRecord, err::kChainPointer);
}

// Every record the view and its forms reach through a key or a chain holds the number the key
// or the chain names: a unit of another line under a line's LUNITI key, an entry of another unit
// or of none (zeroed) on a unit's ledger chain end the fill and the line's detail with 1063, and
// a UNITI key of another unit number ends the unit's information with it.
TEST_F(UnitsViewTest, ARecordOfAnotherNumberThanItsKeyOrChainNamesIsError1063) {
    AddLines(set, {{1, "FIRST", 'U'}});
    AddUnits(set,
             {{.line = 1, .number = "U1", .ledger = 1}, {.line = 1, .number = "U2", .ledger = 3}});
    AddLedger(set, {{100, 2, "U1"}, {200, 0, "U1"}, {300, 0, "U2"}});
    // An extra UNITI key for U9 names record 1, which holds U1; only the final check uses it.
    set.Index("UNITI").Add("U9      ", 1);
    const sample::DataSetImage clean = set.Build();
    // The first case sets U1's line field (at 3, 2 bytes) to 2 under a line-1 LUNITI key. The
    // second points U1's first ledger link at record 3, which is U2's. The third zeroes record 2,
    // the end of U1's chain.
    const struct {
        void (*damage)(sample::DataSetImage&);
        std::string error;
    } cases[] = {
        {[](sample::DataSetImage& i) { sample::damage::SetRecordField(i, "UNITL", 1, 3, 2, 2); },
         "Record 1 of UNITL holds number 2, yet LUNITI names it for number 1"},
        {[](sample::DataSetImage& i) { sample::damage::SetRecordField(i, "LUNITL", 1, 61, 4, 3); },
         "Record 3 of LUNITL holds number \"U2      \", yet the ledger chain of UNITL record 1 "
         "names it for number \"U1      \""},
        {[](sample::DataSetImage& i) { sample::damage::ZeroRecord(i, "LUNITL", 2); },
         "Record 2 of LUNITL holds number \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\", yet the "
         "ledger chain of UNITL record 1 names it for number \"U1      \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Reset();
        // A fresh copy each time keeps the clean image for the next case and for the UNITI check.
        sample::DataSetImage image = clean;
        c.damage(image);
        Start(image);
        auto view = Load<UnitsView>();
        // AddLineRow runs only after LineStockCost returns, so the error in the only line's walk
        // leaves the grid empty.
        EXPECT_EQ(view->grid().RowCount(), 0);
        EXPECT_EQ(context.recap.Figure(recap::kUnits).caption, "Data Error !");
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(),
                  "*Error in frmUnits GetUnitData routine error # :  1063  " + c.error);
        recorder.messages.clear();
        // Called directly, the detail meets the same mismatch and reports it through the trap's
        // message instead of showing a form.
        ShowUnitDetail("1", "FIRST", recorder);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0],
                  "The unit detail could not be shown.  Error 1063 : " + c.error);
    }
    Reset();
    Start(clean);
    ASSERT_NE(BuildUnitInfo("U1      "), nullptr);
    // The U9 key finds record 1, but the record holds U1. BuildUnitInfo therefore raises rather
    // than returning null or showing U1.
    testing::ExpectError([] { BuildUnitInfo("U9      "); }, err::kRecordNumberDiffers, "ReadRecord",
                         "Record 1 of UNITL holds number \"U1      \", yet UNITI names it for "
                         "number \"U9      \"");
}

TEST_F(UnitsViewTest, ARangeMessageLeavesTheTotalLabelEmpty) {
    AddLines(set, {{1, "A", 'U'}, {2, "B", 'U'}});
    AddUnits(set,
             {{.line = 1, .number = "U1", .ledger = 1}, {.line = 2, .number = "U2", .ledger = 2}});
    AddLedger(set, {{900, 0, "U1"}, {100, 0, "U2"}});
    sample::DataSetImage image = set.Build();
    // Damaging LUNITI's root makes the fill fail. Load sets lblFpTot(0) only when RunFill
    // succeeds, so the label stays empty while the recap shows the error.
    sample::damage::SetRoot(image, "LUNITI");
    Start(image);
    auto view = Load<UnitsView>();
    EXPECT_EQ(context.recap.Figure(recap::kUnits).caption, "Data Error !");
    EXPECT_EQ(Caption(*view, "lblFpTot(0)"), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("*Error in frmUnits GetUnitData routine error # :  ", 0), 0u);
}

TEST_F(UnitsViewTest, AUnitRecordTooShortForItsSoldDayCountsInStock) {
    AddLines(set, {{1, "UNITS", 'U'}});
    AddUnits(set, {{.line = 1, .number = "U1", .sold_day = 20000, .ledger = 1}});
    AddLedger(set, {{500, 0, "U1"}});
    sample::DataSetImage image = set.Build();
    // At 140 bytes the record loses both the sold day at 149 and the ledger pointer at 505. The
    // unit therefore counts in stock with a total of ".00", and it still appears in the detail.
    sample::damage::ShortenRecords(image, "UNITL", 140);
    Start(image);
    auto view = Load<UnitsView>();
    EXPECT_EQ(Column(view->grid(), "Total"), (std::vector<std::string>{".00"}));  // no ledger
    view->SetDetailHost(&recorder);
    view->ButtonClick(kUnitsGrid, 0);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].grids[0].rows.size(), 1u);
}

// The 25 rows, the captions as stored and only an exact UNITI hit.
TEST_F(UnitsViewTest, UnitInformationRowsAndCaptions) {
    sample::DataSetOptions options;
    // Passed in numeric-then-alpha order, matching GetUnitLabels' array.
    options.unit_captions = {"HRS", "ENGINE #", "OPTIONS", "KEY NO"};
    sample::DataSetWriter writer(options);
    AddLines(writer, {{1, "UNITS", 'U'}});
    AddUnits(writer, {{.line = 1, .number = "U1", .meter = 12345},
                      {.line = 1, .number = "U3", .ledger = 0}});
    AddLedger(writer, {{1, 0, "U1"}});
    // Bytes 441 to 452 lie between the first caption (433 to 440) and the second (453 onward).
    // Filling them with '#' must leave every caption unchanged.
    writer.File0().Block(4).Raw(441, "############");
    Start(writer.Build());

    const std::array<std::string, 4> captions = GetUnitLabels();
    // Each caption is its 8 stored characters, trailing spaces included.
    EXPECT_EQ(captions,
              (std::array<std::string, 4>{"HRS     ", "ENGINE #", "OPTIONS ", "KEY NO  "}));

    auto info = BuildUnitInfo("U1      ");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->caption(), "Unit : U1      ");
    const GridModel& grid = *info->grids()[0];
    std::vector<std::string> captions_shown, values;
    for (int r = 0; r < grid.RowCount(); ++r) {
        captions_shown.push_back(grid.CellText(r, "Col1"));
        values.push_back(grid.CellText(r, "Col2"));
    }
    const std::vector<std::string> expected_captions = {"Serial Number (VID)",
                                                        "Manufacturer ID",
                                                        "Model Year",
                                                        "Series #",
                                                        "Engine Type",
                                                        "Engine ID #",
                                                        "Drive Type 2/4",
                                                        "Color",
                                                        "Meter",
                                                        "Status",
                                                        "Unit Type",
                                                        "Location",
                                                        "OPTIONS ",
                                                        "KEY NO  ",
                                                        "HRS     ",
                                                        "ENGINE #",
                                                        "",
                                                        "Sold To",
                                                        "Salesman",
                                                        "Date IN",
                                                        "Date Sold",
                                                        "Invoice #",
                                                        "Dealer List",
                                                        "Suggested List",
                                                        "Sold For"};
    EXPECT_EQ(captions_shown, expected_captions);
    // Row 8 is Meter: 12345 formatted with one decimal.
    EXPECT_EQ(values[8], "12345.0");
    // Row 19 is Date IN, shown even when empty. Row 20 is the empty Date Sold, and row 16 is the
    // blank separator.
    EXPECT_EQ(values[19], "1/1/1968");  // the empty receipt date as text
    EXPECT_EQ(values[20], "");
    EXPECT_EQ(values[16], "");

    // U2 is not in UNITI: no information, never U3's.
    EXPECT_EQ(BuildUnitInfo("U2      "), nullptr);
    // A one-column grid built by hand lets ShowUnitInfo run without opening a detail form first.
    GridModel detail("grdUnitDtl");
    detail.AddColumn({"Unit", "Unit", "", false, true, CellAlignment::kLeft, 0});
    detail.SetCell(detail.AddRow(), "Unit", "U2      ");
    ShowUnitInfo(detail, 0, recorder);
    EXPECT_TRUE(recorder.shown.empty());
    // The message trims the padding from the unit number.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Unit U2 was not found."}));
}

// Checks every row of one unit against fixed text. Captions are passed numeric-first but show
// alpha-first. Padded strings are kept as they are, and dates carry no leading zeros. The amounts
// 2850000, 123450 and -1234 cents print as "28500", "1234.5" and "-12.34".
TEST(UnitInfoRowsTest, TheGoldenTableOfOneUnit) {
    clsUnits u;
    u.Unit_Serial_Number = "KT2540A0011223    ";
    u.Manufacturers_Identificati = "KES01";
    u.Model_Year = 2023;
    u.Model_Series_Number = "S100";
    u.Engine_Type = "D3";
    u.Engine_ID_Number = "ENG-55012   ";
    u.Drive_type_2wd_4wd = "4W";
    u.Unit_Color = "GREEN";
    u.Meter_Reading = 0;
    u.Unit_Status_A_R_S_U = "A";
    u.User_Defined_Unit_Type = "T";
    u.Location_of_Unit = "LOT 3 ";
    u.User_Defined_Alpha_1 = "CAB HEAT    ";
    u.User_Defined_Alpha_2 = "KEY 44      ";
    u.User_Defined_Numeric_1 = -12;
    u.User_Defined_Numeric_2 = 300;
    u.Sold_To_Customer_Number = 40217;
    u.Selling_Salesman_Number = 7;
    u.Date_Received_In = MakeDate(2024, 2, 29);
    u.Date_Sold = MakeDate(2024, 11, 2);
    u.Sold_Invoice_Number = 880123;
    u.Dealers_List_Price = 2850000;
    u.Suggested_LIst_Price = 123450;
    u.Amount_Sold_For = -1234;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Serial Number (VID)", "KT2540A0011223    "},
        {"Manufacturer ID", "KES01"},
        {"Model Year", "2023"},
        {"Series #", "S100"},
        {"Engine Type", "D3"},
        {"Engine ID #", "ENG-55012   "},
        {"Drive Type 2/4", "4W"},
        {"Color", "GREEN"},
        {"Meter", "0.0"},
        {"Status", "A"},
        {"Unit Type", "T"},
        {"Location", "LOT 3 "},
        {"COLOR   ", "CAB HEAT    "},
        {"KEY NO  ", "KEY 44      "},
        {"HOURS   ", "-12"},
        {"ENGINE  ", "300"},
        {"", ""},
        {"Sold To", "40217"},
        {"Salesman", "7"},
        {"Date IN", "2/29/2024"},
        {"Date Sold", "11/2/2024"},
        {"Invoice #", "880123"},
        {"Dealer List", "28500"},
        {"Suggested List", "1234.5"},
        {"Sold For", "-12.34"},
    };
    EXPECT_EQ(UnitInfoRows(u, {"HOURS   ", "ENGINE  ", "COLOR   ", "KEY NO  "}), expected);
}

}  // namespace
}  // namespace dv
