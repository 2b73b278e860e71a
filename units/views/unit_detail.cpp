/*
 * Builds and shows the two drill-down forms of the Units view. BuildUnitDetail fills a grid with a
 * product line's units in stock, taken from ForEachUnitInStock, and installs a button handler that
 * passes a clicked row to ShowUnitInfo. BuildUnitInfo finds one unit through UNITI and checks the
 * record against its key. It then lays the unit out as caption and value rows from UnitInfoRows,
 * four of whose captions come from GetUnitLabels. Each Show function runs its build inside a
 * DetailTrap, so an engine error during the build reaches the host as a message instead of a form.
 */
#include "units/views/unit_detail.h"

#include <cstdlib>

#include "engine/business_basic.h"
#include "engine/control_file.h"
#include "engine/index_cursor.h"
#include "engine/live_record.h"
#include "engine/numeric.h"
#include "engine/record_fields.h"
#include "records/clock_text.h"
#include "shell/detail_trap.h"
#include "shell/number_format.h"
#include "shell/options.h"

namespace dv {
namespace {

constexpr std::string_view kAmountFormat = "###,###,###.00";
// Meter readings are whole numbers shown with one decimal: 12345 becomes "12345.0".
constexpr std::string_view kMeterFormat = "######0.0";

using namespace grid_columns;

// The Unit column carries the row button that opens a unit's information. The "line" column is
// hidden and keeps the unit's line number as both text and value.
const GridColumn kDetailColumns[] = {
    {"Model", "Model", "", false, false, kLeft, 0},
    {"Unit", "Unit", "", false, true, kLeft, 0},
    {"Make", "Make", "", false, false, kLeft, 0},
    {"Description", "Description", "", false, false, kLeft, 0},
    {"Cost", "Cost", "", false, false, kRight, 0},
    {"line", "line", "", true, false, kRight, 0},
};

// BuildUnitInfo fills only Col1 and Col2, so the hidden Total column stays blank.
const GridColumn kInfoColumns[] = {
    {"Col1", "Field", "", false, false, kLeft, 0},
    {"Col2", "Value", "", false, false, kLeft, 0},
    {"Total", "", "", true, false, kRight, 0},
};

// Strips spaces at both ends only, and an all-space or empty text gives "". For "  U2    ", first
// is 2 and the last non-space is 3, so substr(2, 2) gives "U2".
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Cuts four fixed-width captions out of one read of the block. Their order in the array (the two
// numerics, then the two alphas) is the order UnitInfoRows indexes.
std::array<std::string, 4> GetUnitLabels() {
    const std::unique_ptr<ControlFile> file = EngineControlFile(mBusinessBasic);
    const std::string block = file->ReadBlock(file0::kUnitCaptionBlock);
    std::array<std::string, 4> captions;
    for (size_t i = 0; i < captions.size(); ++i) {
        const auto at = static_cast<size_t>(file0::kUnitCaptionAt[i]);
        // Offsets are 1-based, hence at - 1. substr clips a caption that runs past the block's
        // end, and a start beyond the end leaves that caption empty.
        if (at <= block.size()) captions[i] = block.substr(at - 1, file0::kUnitCaptionSize);
    }
    file->Close();
    return captions;
}

// Works on the magnitude as unsigned, so the most negative int64 negates without overflow, and
// puts the sign back at the end. For -1234, the magnitude is 1234, the whole part 12 and the
// fraction 34, giving "-12.34". For 2850000 the fraction is 0 and the result is just "28500".
std::string PlainAmount(int64_t cents) {
    const uint64_t magnitude =
        cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string text = std::to_string(magnitude / 100);
    const uint64_t fraction = magnitude % 100;
    // A nonzero fraction always writes its tenths digit and writes the hundredths only when
    // nonzero. So 123450 gives "1234.5", and 5 cents gives "0.05".
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return cents < 0 ? "-" + text : text;
}

// The order is fixed: the two alpha captions (2, 3) come before the two numeric ones (0, 1), and
// an empty row separates stock data from sale data. Date IN is always formatted, so an empty
// receipt date shows as "1/1/1968". An empty Date Sold shows as "".
std::vector<std::pair<std::string, std::string>> UnitInfoRows(
    const clsUnits& u, const std::array<std::string, 4>& captions) {
    return {
        {"Serial Number (VID)", u.Unit_Serial_Number},
        {"Manufacturer ID", u.Manufacturers_Identificati},
        {"Model Year", std::to_string(u.Model_Year)},
        {"Series #", u.Model_Series_Number},
        {"Engine Type", u.Engine_Type},
        {"Engine ID #", u.Engine_ID_Number},
        {"Drive Type 2/4", u.Drive_type_2wd_4wd},
        {"Color", u.Unit_Color},
        {"Meter", FormatNumber(Number::Whole(u.Meter_Reading), kMeterFormat)},
        {"Status", u.Unit_Status_A_R_S_U},
        {"Unit Type", u.User_Defined_Unit_Type},
        {"Location", u.Location_of_Unit},
        {captions[2], u.User_Defined_Alpha_1},
        {captions[3], u.User_Defined_Alpha_2},
        {captions[0], std::to_string(u.User_Defined_Numeric_1)},
        {captions[1], std::to_string(u.User_Defined_Numeric_2)},
        {"", ""},
        {"Sold To", std::to_string(u.Sold_To_Customer_Number)},
        {"Salesman", std::to_string(u.Selling_Salesman_Number)},
        {"Date IN", ShortDateText(u.Date_Received_In)},
        {"Date Sold", IsEmptyDate(u.Date_Sold) ? std::string() : ShortDateText(u.Date_Sold)},
        {"Invoice #", std::to_string(u.Sold_Invoice_Number)},
        {"Dealer List", PlainAmount(u.Dealers_List_Price)},
        {"Suggested List", PlainAmount(u.Suggested_LIst_Price)},
        {"Sold For", PlainAmount(u.Amount_Sold_For)},
    };
}

// The label is built from the row's texts as given. ParseLong then raises when line_text is not a
// number, so no form is returned in that case.
std::unique_ptr<DetailForm> BuildUnitDetail(const std::string& line_text, const std::string& name) {
    auto form = std::make_unique<DetailForm>(std::string(kUnitDetailForm), "Unit Detail");
    form->AddLabel("Label1", "Line  " + line_text + " - " + name);
    GridModel& grid = form->AddGrid(std::string(kUnitDetailGrid));
    for (const GridColumn& c : kDetailColumns) grid.AddColumn(c);
    const int32_t line = ParseLong(line_text, "grdUnits_BtnClick");
    // Each unit's cost arrives in cents. It is stored as the formatted text and as the raw value,
    // which is what the grid sorts by.
    ForEachUnitInStock(line, [&grid](const clsUnits& u, int64_t cost) {
        const int r = grid.AddRow();
        grid.SetCell(r, "Model", u.Model_Number);
        grid.SetCell(r, "Unit", u.Unit_Number);
        grid.SetCell(r, "Make", u.Make_or_Manufacturer);
        grid.SetCell(r, "Description", u.Model_Description);
        grid.SetCell(r, "Cost", FormatNumber(Number::Cents(cost), kAmountFormat), cost);
        grid.SetCell(r, "line", std::to_string(u.Line), u.Line);
    });
    grid.MoveFirst();
    // The handler finds the grid by name on the form it is called with, so it keeps no reference
    // into this function. A click naming a grid the form lacks does nothing.
    form->SetButtonHandler(
        [](DetailForm& self, std::string_view grid_name, int row, DetailHost& host) {
            if (GridModel* units = self.FindGrid(grid_name)) ShowUnitInfo(*units, row, host);
        });
    return form;
}

std::string UnitNotFoundText(const std::string& unit_number) {
    return "Unit " + Trimmed(unit_number) + " was not found.";
}

// Looks the number up exactly as given, padding included, so "U1      " both finds the record and
// titles the form "Unit : U1      ". A zero record number means UNITI has no entry, and the null
// return lets the caller show a not-found message.
std::unique_ptr<DetailForm> BuildUnitInfo(const std::string& unit_number) {
    const std::array<std::string, 4> captions = GetUnitLabels();
    cBusinessBasic& engine = RequireEngine("grdUnitDtl_BtnClick");
    const int32_t record = FindRecord(engine, "UNITI", unit_number);
    if (record == 0) return nullptr;
    clsUnits unit;
    int16_t flag = 0;
    const std::string data = engine.LreadFile("UNITL", record, flag);
    // The key is the unit number the record holds, 8 characters as stored.
    CheckRecordText("UNITL", record, fields::Mid(data, kUnitNumberAt, kUnitNumberLength),
                    unit_number, "UNITI");
    unit.Unpack(data);
    auto form = std::make_unique<DetailForm>(std::string(kUnitInfoForm), "Unit : " + unit_number);
    GridModel& grid = form->AddGrid(std::string(kUnitInfoGrid));
    for (const GridColumn& c : kInfoColumns) grid.AddColumn(c);
    for (const auto& [caption, value] : UnitInfoRows(unit, captions)) {
        const int r = grid.AddRow();
        grid.SetCell(r, "Col1", caption);
        grid.SetCell(r, "Col2", value);
    }
    grid.MoveFirst();
    return form;
}

// The form lives only inside the lambda and is destroyed after Show returns. When Step reports the
// build failed, ReportNotShown puts the trapped error on the host as a message.
void ShowUnitDetail(const std::string& line_text, const std::string& name, DetailHost& host) {
    DetailTrap trap("frmUnits", "grdUnits_BtnClick");
    const bool shown = trap.Step([&] {
        auto form = BuildUnitDetail(line_text, name);
        host.Show(*form);
    });
    if (!shown) trap.ReportNotShown(host, "The unit detail");
}

// A row that cannot be selected does nothing. The unit number is read before the trap so the
// not-found message can use it.
void ShowUnitInfo(GridModel& detail, int row, DetailHost& host) {
    if (!detail.SelectRow(row)) return;
    const std::string unit_number = detail.CellText(row, "Unit");
    DetailTrap trap(kUnitDetailForm, "grdUnitDtl_BtnClick");
    const bool shown = trap.Step([&] {
        auto form = BuildUnitInfo(unit_number);
        // A missing unit ends the step normally, so it shows the trimmed not-found text and never
        // the trap's error message.
        if (!form) {
            host.Message(UnitNotFoundText(unit_number));
            return;
        }
        host.Show(*form);
    });
    if (!shown) trap.ReportNotShown(host, "The unit information");
}

}  // namespace dv
