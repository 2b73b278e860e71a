/*
 * Builds the Sales / Cash view, filling two grids from one walk of the MANI index and writing the
 * recap figures and total labels from that walk's sums. Load sets the splash text, then runs
 * GetSales through RunFill, which names the routine for the error log and marks only the sales
 * recap figure on failure. GetSales clears both grids and reads each counterman by joining its
 * MANL and EMANL records. It adds one row to each grid per matching entry, then moves both grids
 * to their first row and writes the four totals. A throw during the walk keeps the rows already
 * added and skips every total.
 */
#include "sales/views/sales_cash_view.h"

#include <cstdlib>
#include <string>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/index_cursor.h"
#include "shell/number_format.h"
#include "shell/recap_board.h"
#include "shell/splash.h"

namespace dv {
namespace {

// Zero cents print as .00 under this format and as $.00 under the recap one, as the tests show.
constexpr std::string_view kCellFormat = "#,###,###.00";
constexpr std::string_view kRecapFormat = "$#,###,###.00";
// The walk starts at key 1, so counterman 0 never gets a row or enters a total.
constexpr int32_t kFirstCounterman = 1;

using namespace grid_columns;

// The hidden "ndate" and the blank "GPR" do not sort.
const GridColumn kSalesColumns[] = {
    {"Man", "Man #", "", false, false, kRight, 0, kNumber},
    {"Name", "Name", "", false, false, kLeft, 0, kText},
    {"Invoices", "# Invoices", "", false, false, kRight, 0, kNumber},
    {"Items", "Line Items", "", false, false, kRight, 0, kNumber},
    {"mdse", "Mdse", "", false, false, kRight, 0, kNumber},
    {"ndate", "ndate", "", true, false, kLeft, 0},
    {"Labor", "Labor", "", false, false, kRight, 0, kNumber},
    {"Disc", "Disc", "", false, false, kRight, 0, kNumber},
    {"GPR", "GPR", "", false, false, kRight, 0},
};

// Same positions as the sales columns for the blank ones: ndate at 5 and GPR at 8.
const GridColumn kCashColumns[] = {
    {"Man", "Man #", "", false, false, kRight, 0, kNumber},
    {"Name", "Name", "", false, false, kLeft, 0, kText},
    {"Cash", "Cash-Sales", "", false, false, kRight, 0, kNumber},
    {"Refunds", "Refunds", "", false, false, kRight, 0, kNumber},
    {"ROA", "R-O-A", "", false, false, kRight, 0, kNumber},
    {"ndate", "ndate", "", true, false, kLeft, 0},
    {"Deposits", "Deposits", "", false, false, kRight, 0, kNumber},
    {"Net", "Net", "", false, false, kRight, 0, kNumber},
    {"GPR", "GPR", "", false, false, kRight, 0},
};

// The formatted text is shown, and the raw cents become the cell's typed value. A numeric sort
// therefore orders 10,000.00 above 900.00, where text order would not.
void SetMoney(GridModel& grid, int row, std::string_view column, int64_t cents) {
    grid.SetCell(row, column, FormatNumber(Number::Cents(cents), kCellFormat), cents);
}

}  // namespace

// Example: cash 20000, deposits −4000, refunds −2500 and payments −30000 give 20000 + 4000 − 2500
// + 30000 = 51500, shown as 515.00. Stored signs never change the result.
int64_t NetCash(const clsCounterman& man) {
    return std::llabs(man.Todays_Cash_Recvd) + std::llabs(man.Deposits_In_Today) -
           std::llabs(man.Todays_Refunds) + std::llabs(man.Todays_Payments);
}

SalesCashView::SalesCashView() : View(kSalesCashIdentity, "Sales / Cash") {
    AddLabel("Label1", "Todays Sales");
    AddLabel("Label2", "Cash");
    AddLabel("lblSaleTot");
    AddLabel("lblCashTot");
    sales_ = &AddGrid(std::string(kSalesGrid));
    for (const GridColumn& c : kSalesColumns) sales_->AddColumn(c);
    cash_ = &AddGrid(std::string(kCashGrid));
    for (const GridColumn& c : kCashColumns) cash_->AddColumn(c);
    // The picture beside the first heading; each heading above its grid, each total under it.
    SetLayout({{layout::Picture("Image1"), layout::Title("Label1")},
               {layout::Grid(std::string(kSalesGrid))},
               {layout::Total("lblSaleTot")},
               {layout::Heading("Label2")},
               {layout::Grid(std::string(kCashGrid))},
               {layout::Total("lblCashTot")}});
}

void SalesCashView::Load(ViewContext& context) {
    // Set before the fill, so the progress text shows even when GetSales fails.
    context.Splash().SetProgress(std::string(kSalesProgress));
    // A failed fill marks the sales figure only.
    RunFill(context, "GetSales", {recap_figures()[0]}, [&] { GetSales(context); });
}

void SalesCashView::GetSales(ViewContext& context) {
    clsCounterman man;
    // A two-byte start key in the same C form as MANI's two-byte keys.
    std::string from(2, '\0');
    // Cleared first so a reload replaces the rows instead of appending to them.
    sales_->RemoveAll();
    cash_->RemoveAll();
    int64_t sales_total = 0, cash_total = 0;

    cBusinessBasic& engine = RequireEngine("GetSales");
    // Writes counterman 1 into the start key.
    Pack("C", from, kFirstCounterman, 1);
    int16_t flag = 0;
    IndexCursor(engine, "MANI").Walk(KeyRange::From(from), [&](const IndexCursor& at) {
        // The same record number is read from both files and concatenated, so fields such as the
        // deposits come from the EMANL half.
        man.Unpack(engine.LreadFile("MANL", at.record(), flag) +
                   engine.LreadFile("EMANL", at.record(), flag));
        // The key's counterman must equal the record's. An entry whose record holds another number
        // is skipped, and none of its figures are summed.
        if (Unpack("C", at.key(), 1) == man.COUNTERMAN_Number) {
            const std::string number = std::to_string(man.COUNTERMAN_Number);
            const int s = sales_->AddRow();
            sales_->SetCell(s, "Man", number, man.COUNTERMAN_Number);
            sales_->SetCell(s, "Name", man.Name);
            sales_->SetCell(s, "Invoices", std::to_string(man.Todays_Invoices),
                            man.Todays_Invoices);
            sales_->SetCell(s, "Items", std::to_string(man.Todays_Line_Items),
                            man.Todays_Line_Items);
            SetMoney(*sales_, s, "mdse", man.Todays_Mdse_Sales);
            SetMoney(*sales_, s, "Labor", man.Todays_Labor_Sales);
            SetMoney(*sales_, s, "Disc", man.Todays_Discounts);
            sales_->SetCell(s, "GPR", "");
            // Only goods sales enter the sales total; labor and discounts are shown but never
            // summed.
            sales_total += man.Todays_Mdse_Sales;

            const int64_t net = NetCash(man);
            const int c = cash_->AddRow();
            cash_->SetCell(c, "Man", number, man.COUNTERMAN_Number);
            cash_->SetCell(c, "Name", man.Name);
            // Cash, refunds and deposits keep their stored signs, while R-O-A is shown as a size.
            SetMoney(*cash_, c, "Cash", man.Todays_Cash_Recvd);
            SetMoney(*cash_, c, "Refunds", man.Todays_Refunds);
            SetMoney(*cash_, c, "ROA", std::llabs(man.Todays_Payments));
            SetMoney(*cash_, c, "Deposits", man.Deposits_In_Today);
            SetMoney(*cash_, c, "Net", net);
            // The cash total sums the same net shown in the row, so it equals the sum of the Net
            // column.
            cash_total += net;
        }
    });
    // Both grids return to their first row after the fill.
    sales_->MoveFirst();
    cash_->MoveFirst();

    // Index 0 of the recap figures is today's sales and index 1 the net cash, in the order of
    // kSalesCashIdentity.
    context.Recap().SetCaption(recap_figures()[0],
                               FormatNumber(Number::Cents(sales_total), kRecapFormat));
    context.Recap().SetCaption(recap_figures()[1],
                               FormatNumber(Number::Cents(cash_total), kRecapFormat));
    // Reached only after a complete walk, so a failed fill leaves these labels as they were.
    SetLabelCaption("lblSaleTot",
                    "Sales Total  " + FormatNumber(Number::Cents(sales_total), kCellFormat));
    SetLabelCaption("lblCashTot",
                    "Cash Total  " + FormatNumber(Number::Cents(cash_total), kCellFormat));
}

}  // namespace dv
