/*
 * Fills the Inventory Investment grid with one row per product line that ForEachShownLine yields,
 * then writes three totals. BuildRow formats a whole row from the line's fields and its raw
 * record. GetLineData adds the row's cells to the grid and sums the cost, YTD and MTD cents in 64
 * bits. The totals then go to the three labels, and the investment total also goes to the recap
 * figure. The turns and fill rates come from GetEstTurns and FillRate as exact ratios.
 */
#include "parts/views/inventory_view.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/error.h"
#include "engine/index_cursor.h"
#include "parts/lines_record.h"
#include "shell/recap_board.h"
#include "shell/splash.h"

namespace dv {
namespace {

constexpr std::string_view kTotalFormat = "$#,###,###.00";
constexpr std::string_view kSalesFormat = "$##,###,###.00";
constexpr std::string_view kTurnsFormat = "####.00";
constexpr std::string_view kFillFormat = "##.00";

// Positions in a LINEL record that the turns read straight.
constexpr int32_t kGoodsCostAt = 75;
// The two cost-of-goods-sold figures are added together to give the year's cost of goods sold.
constexpr int32_t kMonthCogsAt = 91;
constexpr int32_t kYearCogsAt = 103;

using namespace grid_columns;

// Column order is fixed by BuildRow's indexes 0 to 14. Each fill-rate group takes three adjacent
// columns: ordered, shipped, then the rate.
const GridColumn kColumns[] = {
    {"Line", "Line", "Product Group", false, false, kRight, 0, kNumber},
    {"Alpha", "Alpha", "", false, false, kLeft, 0, kText},
    {"Merchandise", "Investment", "", false, false, kRight, 0, kNumber},
    {"Ytd", "Ytd", "Sales", false, false, kRight, 0, kNumber},
    {"Mtd", "Mtd", "", false, false, kRight, 0, kNumber},
    {"Est. Turns", "Est. Turns", "", false, false, kRight, 0, kNumber},
    {"Ord/I", "Ord", "Fill %  By Invoice Item", false, false, kRight, 0, kNumber},
    {"Shp/I", "Shp", "", false, false, kRight, 0, kNumber},
    {"Fill %/I", "Fill %", "", false, false, kRight, 0, kNumber},
    {"Ord/D", "Ord", "Fill % By Dollars Ordered", false, false, kRight, 0, kNumber},
    {"Shp/D", "Shp", "", false, false, kRight, 0, kNumber},
    {"Fill %/D", "Fill %", "", false, false, kRight, 0, kNumber},
    {"Ord/P", "Ord", "Fill % By Peices Ordered", false, false, kRight, 0, kNumber},
    {"Shp/P", "Shp", "", false, false, kRight, 0, kNumber},
    {"Fill %/P", "Fill %", "", false, false, kRight, 0, kNumber},
};
constexpr size_t kColumnCount = std::size(kColumns);

// One row's cells, in column order, with the typed value of the money cells.
struct InventoryRow {
    // Indexed by column, so kColumns and these arrays must stay the same length.
    std::array<std::string, kColumnCount> text;
    // Set only for the three money columns, 2 to 4. Every other column stays empty and gets text
    // alone.
    std::array<std::optional<int64_t>, kColumnCount> value;
};

InventoryRow BuildRow(const clsLines& line, std::string_view record, const Date& today) {
    InventoryRow row;
    auto set = [&row](size_t column, std::string text) { row.text[column] = std::move(text); };
    set(0, std::to_string(line.Line));
    set(1, line.Alpha_Line);
    set(2, FormatNumber(Number::Cents(line.Cost_of_Mdse), kCurrencyFormat));
    // The raw cents are kept beside the formatted text, so the cell carries a number, not just
    // "$12,345.67".
    row.value[2] = line.Cost_of_Mdse;
    set(3, FormatNumber(Number::Cents(line.YTD_Sales), kSalesFormat));
    row.value[3] = line.YTD_Sales;
    set(4, FormatNumber(Number::Cents(line.MTD_Sales), kSalesFormat));
    row.value[4] = line.MTD_Sales;
    set(5, FormatNumber(GetEstTurns(record, today), kTurnsFormat));
    // Writes the ordered count at first, the shipped count at first + 1, and the rate at first +
    // 2.
    auto fill = [&](size_t first, int32_t ordered, int32_t filled) {
        set(first, std::to_string(ordered));
        set(first + 1, std::to_string(filled));
        set(first + 2, FormatNumber(FillRate(ordered, filled), kFillFormat));
    };
    // Items start at column 6, dollars at 9 and pieces at 12, matching the three groups in
    // kColumns.
    fill(6, line.YTD_Items_Ordered, line.YTD_Items_Filled);
    fill(9, line.YTD_Dollars_Ord, line.YTD_Dollars_Filled);
    fill(12, line.YTD_Pieces_Ordered, line.YTD_Pieces_Filled);
    return row;
}

}  // namespace

int32_t DaysElapsedInYear(const Date& today) {
    using namespace std::chrono;
    const year_month_day ymd{today.day};
    // The day's offset from 1 January, plus 1. For 1 March 2024 that is 31 + 29 = 60, giving 61.
    return static_cast<int32_t>((today.day - sys_days{ymd.year() / January / 1}).count()) + 1;
}

// Example: 14,350 sold × 365, over 36,500 goods × 41 days (10 February) = 5,237,750 / 1,496,500 =
// 3.5.
Number GetEstTurns(std::string_view record, const Date& today) {
    const int64_t sold =
        int64_t{Unpack("L", record, kMonthCogsAt)} + int64_t{Unpack("L", record, kYearCogsAt)};
    const int64_t goods = Unpack("L", record, kGoodsCostAt);
    // A zero goods cost would divide by zero, so it shows 0 turns.
    if (goods == 0) return Number::Whole(0);
    // (sold x 365 / days) / goods, as one fraction: |sold| < 2^33 and |goods| < 2^31, so
    // neither side comes near 64 bits.
    return Number::Ratio(sold * 365, goods * DaysElapsedInYear(today));
}

Number FillRate(int64_t ordered, int64_t filled) {
    // Zero or negative orders give 0 rather than a division. Otherwise, 10 filled of 8 ordered
    // gives 1,000 / 8 = 125, with no cap.
    if (ordered <= 0) return Number::Whole(0);
    return Number::Ratio(filled * 100, ordered);
}

InventoryView::InventoryView() : View(kInventoryIdentity, "Inventory Investment") {
    AddLabel("Label1", "Current Inventory");
    AddLabel("lblinvtot(0)");
    AddLabel("lblinvtot(1)");
    AddLabel("lblinvtot(2)");
    // The column definitions are copied into the grid in kColumns order. grid_ points at the grid
    // the view owns.
    grid_ = &AddGrid(std::string(kInventoryGrid));
    for (const GridColumn& c : kColumns) grid_->AddColumn(c);
    SetLayout(layout::Titled(std::string(kInventoryGrid),
                             {layout::Total("lblinvtot(0)"), layout::Total("lblinvtot(1)"),
                              layout::Total("lblinvtot(2)")}));
}

void InventoryView::Load(ViewContext& context) {
    context.Splash().SetProgress(std::string(kInventoryProgress));
    // GetLineData runs inside RunFill, so its errors go to the shared handler instead of reaching
    // the caller.
    RunFill(context, "GetLineData", recap_figures(), [&] { GetLineData(context); });
}

void InventoryView::GetLineData(ViewContext& context) {
    // Emptying the grid first stops a second load from adding rows after the first load's rows.
    grid_->RemoveAll();

    cBusinessBasic& engine = RequireEngine("GetLineData");
    const Date today = Now();
    int64_t investment = 0, sales_ytd = 0, sales_mtd = 0;
    ForEachShownLine(engine, [&](const clsLines& line, const std::string& data) {
        // The whole row first: an error on the way leaves no half row behind.
        const InventoryRow row = BuildRow(line, data, today);
        const int r = grid_->AddRow();
        for (size_t c = 0; c < kColumnCount; ++c) {
            const int column = static_cast<int>(c);
            if (row.value[c]) {
                // Money cells are set by column name, together with their cents value. The other
                // cells are set by index with text only.
                grid_->SetCell(r, kColumns[c].name, row.text[c], *row.value[c]);
            } else {
                grid_->SetCell(r, column, row.text[c]);
            }
        }
        // The totals are added only after the row is in the grid. If BuildRow throws, neither the
        // row nor its amounts are counted.
        investment += line.Cost_of_Mdse;
        sales_ytd += line.YTD_Sales;
        sales_mtd += line.MTD_Sales;
    });
    // Leaves the first row as the current row; an empty grid has no rows to select.
    grid_->MoveFirst();

    const std::string total = FormatNumber(Number::Cents(investment), kTotalFormat);
    // The formatted investment total is written to both the recap figure and the first label.
    context.Recap().SetCaption(recap_figures()[0], total);
    SetLabelCaption("lblinvtot(0)", "Investment Total : " + total);
    SetLabelCaption("lblinvtot(1)",
                    "Sales YTD : " + FormatNumber(Number::Cents(sales_ytd), kTotalFormat));
    SetLabelCaption("lblinvtot(2)",
                    "Sales MTD : " + FormatNumber(Number::Cents(sales_mtd), kTotalFormat));
}

}  // namespace dv
