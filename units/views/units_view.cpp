/*
 * Specializes the product-line frame for the Units view. The constructor supplies the grid
 * columns, captions and fill name. AddLine keeps only type "U" lines and sums each one's stock
 * through LineStockCost, and OpenLine hands a clicked row's texts to ShowUnitDetail.
 */
#include "units/views/units_view.h"

#include "units/record_chain.h"
#include "units/views/unit_detail.h"

namespace dv {
namespace {

using namespace grid_columns;

const GridColumn kColumns[] = {
    {"Line", "Line", "", false, true, kRight, 0, kNumber},
    {"Name", "Name", "", false, false, kLeft, 0, kText},
    {"ndateIn", "ndate", "", true, false, kRight, 0},
    {"ndateComp", "ndateComp", "", true, false, kRight, 0},
    {"Total", "Total", "", false, false, kRight, 0, kNumber},
};

}  // namespace

UnitsView::UnitsView()
    : ProductLineView({.identity = kUnitsIdentity,
                       .caption = "Units",
                       .labels = {{"Label1", "Units"}},
                       .grid = kUnitsGrid,
                       .columns = kColumns,
                       .progress = kUnitsProgress,
                       .fill = "GetUnitData"}) {}

// Every line of type "U", with the sum of its units in stock.
void UnitsView::AddLine(const clsLines& line) {
    // A line of any other type adds no row and nothing to the total.
    if (line.Line_Type != "U") return;
    AddLineRow(line.Line, line.Line_Name, LineStockCost(line.Line));
}

void UnitsView::OpenLine(const std::string& line, const std::string& name) {
    ShowUnitDetail(line, name, Details());
}

}  // namespace dv
