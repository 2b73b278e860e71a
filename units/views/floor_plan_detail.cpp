/*
 * Builds the two drill-down forms behind a Floor Plan row: the line's open units (frmFpdtl) and,
 * from a unit's button, that unit's extent records (frmFpx). ShowFloorPlanDetail and ShowExtents
 * each run the build and the host's Show inside one DetailTrap step, and when that step fails they
 * pass a not-shown message to the host instead. The unit form lists the units and costs that
 * ForEachOpenFloorPlanUnit yields, the same call the view's AddLine sums, so a detail's Cost
 * column adds up to its view row. Each row keeps its extent chain start in the hidden Extptr
 * column, which ShowExtents reads back to walk FPEXL.
 */
#include "units/views/floor_plan_detail.h"

#include "engine/business_basic.h"
#include "engine/numeric.h"
#include "engine/packed_text.h"
#include "parts/part_description.h"
#include "records/clock_text.h"
#include "shell/detail_trap.h"
#include "shell/number_format.h"
#include "units/floor_plan_record.h"
#include "units/record_chain.h"

namespace dv {
namespace {

constexpr std::string_view kAmountFormat = "###,###,###.00";

using namespace grid_columns;

// Column order here is the cell order of a detail row: Cost is index 13 and Extptr index 14.
// Extptr, the only column whose fourth field is true, is the hidden one that carries the chain
// start from AddUnitRow to ShowExtents.
const GridColumn kDetailColumns[] = {
    {"Model", "Model ", "", false, false, kLeft, 0, kText},
    {"Serial Number", "Serial Number", "", false, false, kLeft, 0, kText},
    {"Ext", "Extents", "", false, true, kLeft, 0, kText},
    {"Date Sold", "Date Sold", "", false, false, kRight, 0, kText},
    {"Cust #", "Cust #", "", false, false, kRight, 0, kNumber},
    {"Invoice", "Invoice", "", false, false, kRight, 0, kText},
    {"Amount", "Amount", "", false, false, kRight, 0, kNumber},
    {"Date In", "Date In", "", false, false, kRight, 0, kText},
    {"Date Due", "Date Due", "", false, false, kRight, 0, kText},
    {"Ref 1", "Ref 1", "", false, false, kLeft, 0, kText},
    {"Ref 2", "Ref 2", "", false, false, kLeft, 0, kText},
    {"Date Paid", "Date Paid", "", false, false, kRight, 0, kText},
    {"Pmt #", "Pmt #", "", false, false, kLeft, 0, kText},
    {"Cost", "Cost", "", false, false, kRight, 0, kNumber},
    {"Extptr", "Extptr", "", true, false, kRight, 0},
};

const GridColumn kExtentColumns[] = {
    {"Line", "Line", "", false, false, kRight, 0},
    {"Part Number", "Part Number", "", false, false, kLeft, 0},
    {"Description", "Description", "", false, false, kLeft, 0},
    {"Quantity", "Quantity", "", false, false, kRight, 0},
    {"Cost", "Cost", "", false, false, kRight, 0},
    {"Net", "Net", "", false, false, kRight, 0},
};

// A date cell: empty for the empty date 1/1/68.
std::string DateCell(const Date& date) {
    return IsEmptyDate(date) ? std::string() : ShortDateText(date);
}

// Strips only spaces at both ends; an empty or all-space text gives an empty string. For example,
// "  AB " has first 2 and last 3, so substr(2, 2) gives "AB".
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whole cents go through Number::Cents, so 250000 formats as "2,500.00", 120 as "1.20" and 0 as
// ".00" under this pattern.
std::string Amount(int64_t cents) {
    return FormatNumber(Number::Cents(cents), kAmountFormat);
}

// The cost is passed in by the caller rather than read from the record, so a unit whose own Cost
// is 0 can show its model's part cost.
void AddUnitRow(GridModel& grid, const clsFloorPlan& u, int64_t cost) {
    const int r = grid.AddRow();
    grid.SetCell(r, "Model", u.Part_Number);
    grid.SetCell(r, "Serial Number", u.Serial_Number);
    // ShowExtents checks this text for "No" and parses Extptr, so these two cells must always be
    // written from the same ExtentChain value.
    grid.SetCell(r, "Ext", u.ExtentChain != 0 ? "Yes" : "No");
    grid.SetCell(r, "Date Sold", DateCell(u.Date_Sold));
    grid.SetCell(r, "Cust #", std::to_string(u.Account), u.Account);
    grid.SetCell(r, "Invoice", std::to_string(u.Customer_Invoice));
    // The number passed after the text gives the cell a numeric value alongside its formatted
    // text.
    grid.SetCell(r, "Amount", Amount(u.Sold_For_Price), u.Sold_For_Price);
    grid.SetCell(r, "Date In", DateCell(u.Date_Received));
    grid.SetCell(r, "Date Due", DateCell(u.Date_Due));
    grid.SetCell(r, "Ref 1", u.Reference_1);
    grid.SetCell(r, "Ref 2", u.Reference_2);
    grid.SetCell(r, "Date Paid", DateCell(u.Date_Paid));
    grid.SetCell(r, "Pmt #", u.Payment_Reference);
    grid.SetCell(r, "Cost", Amount(cost), cost);
    grid.SetCell(r, "Extptr", std::to_string(u.ExtentChain), u.ExtentChain);
}

// A record whose Line holds an int32 is a part line; any other Line, such as a REM or MSC code, is
// a text record.
void AddExtentRow(GridModel& grid, const clsFloorPlanExtent& x) {
    const int r = grid.AddRow();
    grid.SetCell(r, "Line", x.LineText());
    if (!std::holds_alternative<int32_t>(x.Line)) {
        // A text record carries no part: its part columns stay blank.
        grid.SetCell(r, "Description", x.IsRemark() ? x.Comment : kDescriptionNotFound);
        return;
    }
    grid.SetCell(r, "Part Number", x.PartNumber);
    // The description is looked up by the line text and part number, so a part missing from the
    // parts file shows kDescriptionNotFound, as NLA1 does in the tests.
    grid.SetCell(r, "Description", GetPartDescription(x.LineText(), x.PartNumber));
    grid.SetCell(r, "Quantity", std::to_string(x.Quantity), x.Quantity);
    grid.SetCell(r, "Cost", Amount(x.Cost), x.Cost);
    grid.SetCell(r, "Net", Amount(x.Net), x.Net);
}

}  // namespace

// Throws out of a bad line text or failed record read; only ShowFloorPlanDetail's trap turns that
// into a message.
std::unique_ptr<DetailForm> BuildFloorPlanDetail(const std::string& line_text,
                                                 const std::string& name) {
    auto form =
        std::make_unique<DetailForm>(std::string(kFloorPlanDetailForm), "Floor Plan Detail");
    form->AddLabel("Label1", "Line  " + line_text + " - " + name);
    GridModel& grid = form->AddGrid(std::string(kFloorPlanDetailGrid));
    for (const GridColumn& c : kDetailColumns) grid.AddColumn(c);

    // The routine name passed here and to RequireEngine is the one an error from this step is
    // reported under.
    const int32_t line = ParseLong(line_text, "grdFp_BtnClick");
    ForEachOpenFloorPlanUnit(
        RequireEngine("grdFp_BtnClick"), line,
        [&grid](const clsFloorPlan& unit, int64_t cost) { AddUnitRow(grid, unit, cost); });
    grid.MoveFirst();
    // The handler looks up the clicked grid by name and does nothing for a name it doesn't hold.
    form->SetButtonHandler(
        [](DetailForm& self, std::string_view grid_name, int row, DetailHost& host) {
            if (GridModel* units = self.FindGrid(grid_name)) ShowExtents(*units, row, host);
        });
    return form;
}

std::string ExtentsCaption(const std::string& model, const std::string& serial) {
    // Trimming removes the padding of the record fields: "MX100" padded with spaces and "SN-1"
    // padded give "Extents...     Model MX100 - SN-1".
    return "Extents...     Model " + Trimmed(model) + " - " + Trimmed(serial);
}

std::unique_ptr<DetailForm> BuildExtents(const std::string& model, const std::string& serial,
                                         int32_t first) {
    auto form =
        std::make_unique<DetailForm>(std::string(kExtentsForm), ExtentsCaption(model, serial));
    GridModel& grid = form->AddGrid(std::string(kExtentsGrid));
    for (const GridColumn& c : kExtentColumns) grid.AddColumn(c);
    // Switches the alphabet before any FPEXL record is read; it is not switched back here, which
    // is why the test fixture resets it after each test.
    SwitchAlphabet(0, kNameSet);
    RecordChain chain(RequireEngine("grdFpdtl_BtnClick"), "FPEXL", first);
    clsFloorPlanExtent extent;
    std::string data;
    int32_t number = 0;
    // Each record names the next one through its own ExtentChain, so SetNext must follow every
    // unpack; with first 1 and links 1→2→3→4 the grid gets four rows in chain order. A looping or
    // out-of-range link ends the step with an error, not a form.
    while (chain.Next(data, number)) {
        extent.Unpack(data);
        AddExtentRow(grid, extent);
        chain.SetNext(extent.ExtentChain);
    }
    grid.MoveFirst();
    return form;
}

void ShowFloorPlanDetail(const std::string& line_text, const std::string& name, DetailHost& host) {
    DetailTrap trap("frmFp", "grdFp_BtnClick");
    // Building and showing happen in one step, so a failure in either leaves the host with a
    // message and no form.
    const bool shown = trap.Step([&] {
        auto form = BuildFloorPlanDetail(line_text, name);
        host.Show(*form);
    });
    if (!shown) trap.ReportNotShown(host, "The floor plan detail");
}

void ShowExtents(GridModel& detail, int row, DetailHost& host) {
    // A row that can't be selected opens nothing and reports nothing.
    if (!detail.SelectRow(row)) return;
    // A unit with no extent chain returns silently, without a message or a log line.
    if (detail.CellText(row, "Ext") == "No") return;
    DetailTrap trap(kFloorPlanDetailForm, "grdFpdtl_BtnClick");
    const bool shown = trap.Step([&] {
        // Extptr is parsed inside the step so a bad pointer text is trapped like a broken chain.
        const int32_t first = ParseLong(detail.CellText(row, "Extptr"), "grdFpdtl_BtnClick");
        auto form = BuildExtents(detail.CellText(row, "Model"),
                                 detail.CellText(row, "Serial Number"), first);
        host.Show(*form);
    });
    if (!shown) trap.ReportNotShown(host, "The extents");
}

}  // namespace dv
