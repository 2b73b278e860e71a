/*
 * Fills the Returns and Open Purchase Orders grids from order documents and keeps their running
 * totals. OrderListView owns the shared six-column grid and the cents sum: Clear resets both,
 * AddDocumentRow appends one row and adds its total, and ButtonClick routes a row's button to the
 * subclass's OpenDetail. Each view's Load sets the splash text and runs its fill through RunFill,
 * which clears, walks its index, adds rows, then writes the formatted sum to the recap figure and
 * a label. The purchase-order fill also keeps per-vendor sums for BuildVendorTotals and holds
 * progress state that it reports to a listener.
 */
#include "parts/views/order_views.h"

#include <exception>

#include "records/clock_text.h"
#include "shell/number_format.h"
#include "shell/recap_board.h"
#include "shell/splash.h"

namespace dv {
namespace {

// The grand sum format, used for the recap figure, the view's total label and the vendor form's
// label: 118456 cents gives "$1,184.56", and 0 gives "$.00".
constexpr std::string_view kSumFormat = "$#,###,###.00";
constexpr std::string_view kRowTotalFormat = "$###,###.00";
// Per-vendor totals carry no sign or grouping: 123456789 cents gives "1234567.89".
constexpr std::string_view kVendorTotalFormat = "######.00";

}  // namespace

// ---- the shared grid ----

OrderListView::OrderListView(const ViewIdentity& identity, std::string caption, std::string title,
                             std::string grid, std::string number_header, std::string ndate_header)
    : View(identity, std::move(caption)) {
    AddLabel("Label1", std::move(title));
    // The grid's address is kept for the view's lifetime; every later call goes through grid_.
    grid_ = &AddGrid(std::move(grid));
    using namespace grid_columns;
    grid_->AddColumn(
        {"PO Number", std::move(number_header), "", false, true, kLeft, 0, SortKind::kText});
    grid_->AddColumn({"Vendor #", "Vendor #", "", false, false, kRight, 0, SortKind::kNumber});
    grid_->AddColumn({"Vendor Name", "Vendor Name", "", false, false, kLeft, 0, SortKind::kText});
    // The date sorts by its day number in the hidden column.
    grid_->AddColumn({"Date", "Date", "", false, false, kRight, 0, SortKind::kDate, "ndate"});
    grid_->AddColumn({"Total", "Total", "", false, false, kRight, 0, SortKind::kNumber});
    // Hidden column, with the caption each subclass passes ("ndate" for returns, "jdate" for
    // purchase orders).
    grid_->AddColumn({"ndate", std::move(ndate_header), "", true, false, kRight, 0});
}

void OrderListView::Clear() {
    grid_->RemoveAll();
    // Both the rows and the sum are reset, so a reload starts from zero instead of adding to the
    // last load.
    total_cents_ = 0;
}

void OrderListView::AddDocumentRow(const OrderSummary& document) {
    const int r = grid_->AddRow();
    grid_->SetCell(r, "PO Number", document.number);
    grid_->SetCell(r, "Vendor #", std::to_string(document.vendor));
    grid_->SetCell(r, "Vendor Name", document.vendor_name);
    grid_->SetCell(r, "Date", ShortDateText(document.date));
    // The day number is stored as the cell's value as well as its text, so the hidden column sorts
    // as a number.
    const int32_t day = DayNumber(document.date);
    grid_->SetCell(r, "ndate", std::to_string(day), day);
    // The raw cents go in as the sort value; a negative total such as -5000 shows as "-$50.00".
    grid_->SetCell(r, "Total", FormatNumber(Number::Cents(document.total_cents), kRowTotalFormat),
                   document.total_cents);
    total_cents_ += document.total_cents;
}

void OrderListView::ButtonClick(std::string_view grid, int row) {
    // A click on another grid, or on a row that SelectRow refuses (such as row 7 of three rows),
    // opens nothing.
    if (grid != grid_->name() || !grid_->SelectRow(row)) return;
    const int current = grid_->CurrentRow();
    // Column 0 holds the document number; the bookmark lets the detail locate this row in the
    // grid.
    OpenDetail(grid_->CellText(current, 0), grid_->BookmarkOf(current));
}

// ---- Returns ----

ReturnsView::ReturnsView()
    : OrderListView(kReturnsIdentity, "Returns", "Returns", std::string(kReturnGrid),
                    "Return Number", "ndate") {
    AddLabel("lblRetTotal");
    SetLayout(layout::Titled(std::string(kReturnGrid), {layout::Total("lblRetTotal")}));
    grid().SetToolTip(std::string(kSortHint));
}

void ReturnsView::Load(ViewContext& context) {
    context.Splash().SetProgress(std::string(kReturnsProgress));
    RunFill(context, "GetReturn", recap_figures(), [&] { GetReturn(context); });
}

void ReturnsView::GetReturn(ViewContext& context) {
    Clear();
    WalkOrderDocuments(
        "RTTBI", IsReturnEntry, [this](const OrderIndexEntry&, std::unique_ptr<OrderDocument> doc) {
            // A document that yields no summary adds no row and leaves the sum unchanged.
            const std::optional<OrderSummary> document = ReadOrderSummary(std::move(doc));
            if (document) AddDocumentRow(*document);
        });
    // The grid is returned to its first row once the fill ends.
    grid().MoveFirst();
    const std::string sum = FormatNumber(Number::Cents(total_cents()), kSumFormat);
    // recap_figures()[0] is the figure named in this view's identity, the returns figure here.
    context.Recap().SetCaption(recap_figures()[0], sum);
    SetLabelCaption("lblRetTotal", sum);
}

void ReturnsView::OpenDetail(const std::string& number, Bookmark bookmark) {
    ShowReturnDetail(number, grid(), bookmark, Details());
}

// ---- Open Purchase Orders ----

VendorTotalsForm::VendorTotalsForm() {
    grid.AddColumn({"Vendor", "Vendor", "", false, false, CellAlignment::kRight, 0});
    grid.AddColumn({"Name", "Name", "", false, false, CellAlignment::kLeft, 0});
    grid.AddColumn({"Total", "Total", "", false, false, CellAlignment::kRight, 0});
}

std::unique_ptr<VendorTotalsForm> BuildVendorTotals(const std::map<int32_t, VendorTotal>& totals) {
    auto form = std::make_unique<VendorTotalsForm>();
    int64_t grand = 0;
    for (const auto& [number, total] : totals) {
        // Vendors whose orders net to zero get no row; vendor 42 with 500 and -500 is left out.
        // Because they add 0, the grand total still equals the view's sum.
        if (total.cents == 0) continue;
        const int r = form->grid.AddRow();
        form->grid.SetCell(r, "Vendor", std::to_string(total.vendor));
        form->grid.SetCell(r, "Name", total.name);
        form->grid.SetCell(r, "Total", FormatNumber(Number::Cents(total.cents), kVendorTotalFormat),
                           total.cents);
        grand += total.cents;
    }
    form->label1 = FormatNumber(Number::Cents(grand), kSumFormat);
    form->grid.MoveFirst();
    return form;
}

PurchaseOrdersView::PurchaseOrdersView()
    : OrderListView(kPurchaseOrdersIdentity, "Open Purchase Orders", "Purchase Orders",
                    std::string(kPurchaseOrderGrid), "PO Number", "jdate") {
    AddLabel("lblPoTotal");
    const int loading = AddLabel("lblLoading", std::string(kLoadingText));
    SetLabelVisible(loading, false);
    // "Loading..." stands beside the progress bar, at the row's end after the total.
    SetLayout(
        layout::Titled(std::string(kPurchaseOrderGrid),
                       {layout::Total("lblPoTotal"), layout::Stretch(), layout::Label("lblLoading"),
                        layout::Control(std::string(kProgressBar)),
                        layout::Control(std::string(kVendorTotalsButton))}));
}

void PurchaseOrdersView::Load(ViewContext& context) {
    context.Splash().SetProgress(std::string(kPurchaseOrdersProgress));
    RunFill(context, "frmPO", "GetPO", recap_figures(), [&] { GetPO(context); });
}

void PurchaseOrdersView::GetPO(ViewContext& context) {
    Clear();
    // The vendor map is emptied with the grid, so a second load does not double each vendor's sum.
    vendor_totals_.clear();
    WalkOrderDocuments("PUTBI", IsPurchaseOrderEntry,
                       [this](const OrderIndexEntry&, std::unique_ptr<OrderDocument> doc) {
                           const std::optional<OrderSummary> document =
                               ReadOrderSummary(std::move(doc));
                           if (!document) return;
                           AddDocumentRow(*document);
                           // Any vendor number keeps its entry: they are 16-bit, and none is
                           // refused.
                           VendorTotal& total = vendor_totals_[document->vendor];
                           total.vendor = document->vendor;
                           // The name is overwritten on every document, so the last one read wins.
                           total.name = document->vendor_name;
                           total.cents += document->total_cents;
                       });
    grid().MoveFirst();
    const std::string sum = FormatNumber(Number::Cents(total_cents()), kSumFormat);
    context.Recap().SetCaption(recap_figures()[0], sum);
    SetLabelCaption("lblPoTotal", sum);
}

std::unique_ptr<VendorTotalsForm> PurchaseOrdersView::VendorTotalsClick() {
    // The form is rebuilt from the current map on every click, after the grid goes back to its
    // first row.
    grid().MoveFirst();
    return BuildVendorTotals(vendor_totals_);
}

void PurchaseOrdersView::OpenDetail(const std::string& number, Bookmark bookmark) {
    ShowPODetail(number, grid(), bookmark, *this, Details());
}

void PurchaseOrdersView::SetLoadingVisible(bool visible) {
    progress_visible_ = visible;
    // "Loading..." first, so that the form lays the bar out beside it before painting it.
    SetLabelVisible(LabelIndex("lblLoading"), visible);
    // The listener runs only once the new state is stored, and only if one is set.
    if (progress_listener_) progress_listener_();
}

void PurchaseOrdersView::SetProgressValue(int value) {
    // Clamped to 0..100: -5 stores 0 and 150 stores 100.
    progress_value_ = value < 0 ? 0 : (value > 100 ? 100 : value);
    if (progress_listener_) progress_listener_();
}

}  // namespace dv
