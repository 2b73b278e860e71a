/*
 * Sets up the Floor Plan view by handing ProductLineView its form identity, captions, grid,
 * columns, progress text and fill routine name, and overrides the per-line hook and the open-line
 * hook. AddLine sums each line's open unit costs through ForEachOpenFloorPlanUnit and writes a row
 * only when the sum is nonzero; OpenLine opens that line's unit detail through the view's detail
 * host.
 */
#include "units/views/floor_plan_view.h"

#include "engine/business_basic.h"
#include "shell/detail_form.h"
#include "shell/number_format.h"
#include "units/floor_plan_record.h"
#include "units/views/floor_plan_detail.h"

namespace dv {
namespace {

constexpr std::string_view kAmountFormat = "###,###,###.00";

using namespace grid_columns;

// The two date columns are hidden: their fourth field is true.
const GridColumn kColumns[] = {
    {"Line", "Line", "", false, true, kRight, 0, kNumber},
    {"Name", "Name", "", false, false, kLeft, 0, kText},
    {"Cost", "Cost", "", false, false, kRight, 0, kNumber},
    {"ndateIn", "ndate", "", true, false, kRight, 0},
    {"ndateComp", "ndateComp", "", true, false, kRight, 0},
    {"Extents", "Extents", "", false, false, kRight, 0, kNumber},
    {"Total", "Total", "", false, false, kRight, 0, kNumber},
};

}  // namespace

FloorPlanView::FloorPlanView()
    : ProductLineView(
          {.identity = kFloorPlanIdentity,
           .caption = "Floor Plan",
           .labels = {{"Label1", "Floor Plan"}, {"Label2", "Extents NOT included in totals"}},
           .grid = kFloorPlanGrid,
           .columns = kColumns,
           .progress = kFloorPlanProgress,
           .fill = "GetFpData"}) {}

// The line's row when its open units add up to anything but 0.
void FloorPlanView::AddLine(const clsLines& line) {
    // The sum can be negative, and costs that cancel leave no row: 500 and -500 on one line sum to
    // 0.
    int64_t sum = 0;
    ForEachOpenFloorPlanUnit(RequireEngine("GetFpLineData"), line.Line,
                             [&sum](const clsFloorPlan&, int64_t cost) { sum += cost; });
    if (sum == 0) return;
    const int r = AddLineRow(line.Line, line.Line_Name, sum);
    grid().SetCell(r, "Cost", FormatNumber(Number::Cents(sum), kAmountFormat), sum);
    // Extents are never valued, so this cell is always 0 and adds nothing to the row.
    grid().SetCell(r, "Extents", FormatNumber(Number::Cents(0), kAmountFormat), 0);
}

void FloorPlanView::OpenLine(const std::string& line, const std::string& name) {
    ShowFloorPlanDetail(line, name, Details());
}

}  // namespace dv
