/*
 * Fills the profit grid with one row per product line handed over by ForEachShownLine and writes
 * nine recap captions from the per-period sums. Each row gets a line number, its alpha name, and
 * for each of the three periods in kPeriods a sales, a cost and a ratio cell. Every money or ratio
 * cell holds two things: display text built from a picture format, and a typed value used for
 * sorting. Load sets the splash progress text and then runs GetProfit through RunFill under the
 * view's recap figures. When the fill fails, the test shows all nine labels turning red.
 */
#include "sales/views/profit_view.h"

#include <array>
#include <string>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/index_cursor.h"
#include "parts/lines_record.h"
#include "shell/recap_board.h"
#include "shell/splash.h"

namespace dv {
namespace {

using namespace grid_columns;

// Header clicks use these positions. Index 2 is a hidden column with no caption, so a click on it
// only flips the sort toggle. Each period's group caption is set on its sales column and covers
// the cost and ratio columns after it.
const GridColumn kColumns[] = {
    {"Line", "Line", "Product Group", false, false, kRight, 0, kNumber},
    {"Alpha", "Alpha", "", false, false, kLeft, 0, kText},
    {"hidden", "", "", true, false, kLeft, 0},
    {"mtdsales", "Sales", "Month to Date", false, false, kRight, 0, kNumber},
    {"mtdcost", "Cost", "", false, false, kRight, 0, kNumber},
    {"mtdgpr", "GPR", "", false, false, kRight, 0, kNumber},
    {"ytdsales", "Sales", "Year to Date", false, false, kRight, 0, kNumber},
    {"ytdcost", "Cost", "", false, false, kRight, 0, kNumber},
    {"ytdgpr", "GPR", "", false, false, kRight, 0, kNumber},
    {"pyrsales", "Sales", "Previous Year", false, false, kRight, 0, kNumber},
    {"pyrcost", "Cost", "", false, false, kRight, 0, kNumber},
    {"pyrgpr", "GPR", "", false, false, kRight, 0, kNumber},
};

// Lets one loop serve all three periods. The three column names pick the grid cells, and the two
// member pointers pick the period's cents out of a clsLines.
struct Period {
    const char* sales;
    const char* cost;
    const char* ratio;
    int64_t clsLines::*line_sales;
    int64_t clsLines::*line_cost;
};
// The order here matches the recap figures in kProfitIdentity: period p writes figures 3p, 3p+1
// and 3p+2.
const Period kPeriods[] = {
    {"mtdsales", "mtdcost", "mtdgpr", &clsLines::MTD_Sales, &clsLines::MTD_COGS},
    {"ytdsales", "ytdcost", "ytdgpr", &clsLines::YTD_Sales, &clsLines::YTD_COGS},
    {"pyrsales", "pyrcost", "pyrgpr", &clsLines::PYTD_Sales, &clsLines::PYTD_COGS},
};

}  // namespace

// The result is an exact fraction. For example, sales 20000 and cost 15000 give 5000/20000, which
// is 25%.
Number ProfitRatio(int64_t sales, int64_t cost) {
    if (sales == 0) return Number::Whole(0);
    return Number::Ratio(sales - cost, sales);
}

int64_t RatioMillionths(int64_t sales, int64_t cost) {
    if (sales == 0) return 0;
    // A line's figures are 32-bit cents (the year to date two of them), so the numerator
    // stays below 2^55.
    int64_t n = (sales - cost) * 1000000;
    int64_t d = sales;
    // Makes the divisor positive so that a single rounding rule works. Sales -10000 and cost -8000
    // give n = -2e9 and d = -10000, which flip to 2e9 and 10000, for a result of 200000.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Adding or subtracting half the divisor before truncating rounds half away from zero. Sales 3
    // and cost 1 give (2000000 + 1) / 3 = 666667.
    return (n >= 0 ? n + d / 2 : n - d / 2) / d;
}

ProfitView::ProfitView() : View(kProfitIdentity, "Profit") {
    AddLabel("Label1", "Profit by Line");
    grid_ = &AddGrid(std::string(kProfitGrid));
    for (const GridColumn& c : kColumns) grid_->AddColumn(c);
    SetLayout(layout::Titled(std::string(kProfitGrid)));
}

void ProfitView::Load(ViewContext& context) {
    context.Splash().SetProgress(std::string(kProfitProgress));
    RunFill(context, "GetProfit", recap_figures(), [&] { GetProfit(context); });
}

void ProfitView::GetProfit(ViewContext& context) {
    grid_->RemoveAll();
    // These are per-period totals indexed like kPeriods and start at zero. With no lines, every
    // caption shows zero money and a 0 ratio.
    std::array<int64_t, 3> sales{}, cost{};

    cBusinessBasic& engine = RequireEngine("GetProfit");
    ForEachShownLine(engine, [&](const clsLines& line, const std::string&) {
        const int r = grid_->AddRow();
        // The typed value is the line number itself, so the Line column sorts numerically.
        grid_->SetCell(r, "Line", std::to_string(line.Line), line.Line);
        grid_->SetCell(r, "Alpha", line.Alpha_Line);
        for (size_t p = 0; p < std::size(kPeriods); ++p) {
            const Period& period = kPeriods[p];
            const int64_t s = line.*period.line_sales;
            const int64_t c = line.*period.line_cost;
            grid_->SetCell(r, period.sales, FormatNumber(Number::Cents(s), kProfitCellFormat), s);
            grid_->SetCell(r, period.cost, FormatNumber(Number::Cents(c), kProfitCellFormat), c);
            grid_->SetCell(r, period.ratio, FormatNumber(ProfitRatio(s, c), kProfitCellRatioFormat),
                           RatioMillionths(s, c));
            // The sums take the raw cents so the grand ratio comes from totals. Lines of 100/50
            // and 300/300 give (400 - 350) / 400 = 12.50%.
            sales[p] += s;
            cost[p] += c;
        }
    });
    // Called once, after every row is in.
    grid_->MoveFirst();

    // The figures by period: sales, cost and ratio of each.
    RecapBoard& recap = context.Recap();
    const RecapFigures& figures = recap_figures();
    for (size_t p = 0; p < std::size(kPeriods); ++p) {
        // Period p's sales, cost and ratio go to figures 3p, 3p+1 and 3p+2, which keeps the month,
        // year and previous-year triples together.
        recap.SetCaption(figures[3 * p], FormatNumber(Number::Cents(sales[p]), kProfitMoneyFormat));
        recap.SetCaption(figures[3 * p + 1],
                         FormatNumber(Number::Cents(cost[p]), kProfitMoneyFormat));
        recap.SetCaption(figures[3 * p + 2],
                         FormatNumber(ProfitRatio(sales[p], cost[p]), kProfitRatioFormat));
    }
}

}  // namespace dv
