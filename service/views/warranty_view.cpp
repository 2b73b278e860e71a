/*
 * Fills Billed Warranties in either form and builds frmWarrDetail. Load runs Fill inside RunFill.
 * Fill walks WARRI from key 1 and reads each WARRL header. For every claim that passes
 * ClaimIsBilled, a single reused clsWarrDetail totals parts and labor, a row is added, and both
 * totals go into the recap sum. segments_, fixed when the view is constructed, adds the "Req"
 * column, splits the key into shop reference and request, keys the builder by the index key, and
 * takes names from the customer file. ButtonClick rebuilds the row's key from its cells, and
 * BuildWarrantyDetail finds that exact claim, fills the customer, serial and misc labels, and
 * lists the builder's lines.
 */
#include "service/views/warranty_view.h"

#include <exception>
#include <optional>

#include "engine/codec.h"
#include "engine/index_cursor.h"
#include "engine/packed_text.h"
#include "sales/customer_record.h"
#include "sales/views/detail_grid.h"
#include "service/detail_builders.h"
#include "service/views/service_views_support.h"
#include "service/warranty_record.h"
#include "shell/detail_trap.h"
#include "shell/number_format.h"
#include "shell/recap_board.h"
#include "shell/splash.h"

namespace dv {
namespace {

constexpr std::string_view kSumFormat = "$#,###,###.00";
constexpr std::string_view kRowFormat = "$#####.00";

// Only spaces are stripped, at both ends. "  AB " gives "AB", and an empty or all-space text gives
// an empty string.
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Both 0 and kEmptyBillingValue mean no billing date. Any other value counts as billed, even one
// that is no real date, such as 139999.
bool ClaimIsBilled(int32_t status, int32_t reconciled_day, int32_t billing_value) {
    return status == 1 && reconciled_day == 0 && billing_value != 0 &&
           billing_value != kEmptyBillingValue;
}

// Worked through: 702 splits into "7" and "02", 15 into "" and "15", and 0 into "" and "00". Only
// a request from 0 to 9 gets the leading zero.
void SplitSegmentKey(int32_t key, std::string& shop_ref, std::string& request) {
    const int32_t ref = key / 100;
    const int32_t req = key % 100;
    shop_ref = ref == 0 ? std::string() : std::to_string(ref);
    request = (req >= 0 && req < 10 ? "0" : "") + std::to_string(req);
}

// "Req" exists only in the segment form. Every later column's index is one higher there: index 1
// is "Req" in frmWarSeg but "Invoice #" in frmWarranty.
WarrantyView::WarrantyView(bool segments)
    : View(segments ? kSegmentWarrantyIdentity : kPlainWarrantyIdentity, "Billed Warranties"),
      segments_(segments) {
    AddLabel("Label1", "Billed Warranty Jobs");
    grid_ = &AddGrid(std::string(kWarrantyGrid));
    SetLayout(layout::Titled(std::string(kWarrantyGrid)));
    auto add = [&](const char* name, bool hidden, bool button, CellAlignment align, SortKind sort,
                   const char* sort_by = "") {
        grid_->AddColumn({name, name, "", hidden, button, align, 0, sort, sort_by});
    };
    using namespace grid_columns;
    add("Shop Ref", false, true, kRight, kNumber);
    if (segments_) add("Req", false, false, kRight, kNumber);
    add("Invoice #", false, false, kRight, kNumber);
    add("Cust #", false, false, kRight, kNumber);
    add("Name", false, false, kLeft, kText);
    add("Brand/Type", false, false, kLeft, kText);
    add("Date Billed", false, false, kRight, SortKind::kDate, "ndate");
    add("Dist", false, false, kRight, kNumber);
    add("Parts", false, false, kRight, kNumber);
    add("Labor", false, false, kRight, kNumber);
    add("ndate", true, false, kRight, SortKind::kNone);
    grid_->SetToolTip("Click on Blue headers to sort grid by that column");
}

void WarrantyView::Load(ViewContext& context) {
    context.Splash().SetProgress(std::string(kWarrantyProgress));
    // Both forms log under the plain form's name.
    RunFill(context, "frmWarranty.form", "load", recap_figures(), [&] { Fill(context); });
}

void WarrantyView::Fill(ViewContext& context) {
    cBusinessBasic& bb = RequireEngine("Form_Load");
    clsWarranty claim;
    clsWarrDetail builder;
    // Zeroing both totals makes a reload start its recap sum from nothing.
    parts_cents_ = labor_cents_ = 0;
    // The start key is four bytes holding the L value 1, so the walk begins at key 1 and runs to
    // the index's end.
    std::string from(4, '\0');
    Pack("L", from, 1, 1);
    grid_->RemoveAll();
    int16_t flag = 0;
    IndexCursor(bb, "WARRI").Walk(KeyRange::From(from), [&](const IndexCursor& at) {
        const std::string rec = bb.LreadFile("WARRL", at.record(), flag);
        claim.Unpack(rec);
        // Both fields lie outside clsWarranty and are unpacked from the raw header: the C at
        // 1-based 401 and the D at 403, kept as its raw mmddyy value.
        const int32_t reconciled = Unpack("C", rec, 401);
        const int32_t billed = Unpack("D", rec, 403);
        if (ClaimIsBilled(claim.Status, reconciled, billed)) {
            const int32_t key_value = Unpack("L", at.key(), 1);
            // The plain form keys the builder by the header's Shop_Ref, not by the index key. If
            // no WARRI key matches that Shop_Ref, the builder fails and the row becomes a failure
            // row.
            builder.ShopRef(segments_ ? key_value : claim.Shop_Ref);
            builder.DDisplay(0);
            builder.GetDetail();
            // The failure state is taken once, right after GetDetail, and chooses the Name,
            // Brand/Type, Parts and Labor cells below.
            const bool failed = builder.DetailError();
            const int r = grid_->AddRow();
            if (segments_) {
                std::string shop_ref, request;
                SplitSegmentKey(key_value, shop_ref, request);
                // The carried number is key / 100 even when the text is blank. Keys below 100
                // therefore sort as shop reference 0.
                grid_->SetCell(r, "Shop Ref", shop_ref, key_value / 100);
                grid_->SetCell(r, "Req", request, key_value % 100);
            } else {
                grid_->SetCell(r, "Shop Ref", std::to_string(claim.Shop_Ref), claim.Shop_Ref);
            }
            // In both forms the payload is the WARRI key that the walk reached.
            grid_->SetPayload(r, std::to_string(key_value));
            grid_->SetCell(r, "Invoice #", std::to_string(claim.Billed_Inv_No),
                           claim.Billed_Inv_No);
            grid_->SetCell(r, "Cust #", std::to_string(claim.Cust_No), claim.Cust_No);
            // A failure row still shows the header's invoice, customer number, billing date and
            // distributor. Only the name, brand and figures are replaced.
            if (failed)
                grid_->SetCell(r, "Name", std::string(kWarrantyFailureName));
            else
                grid_->SetCell(r, "Name",
                               segments_ ? GetCustomerName(claim.Cust_No) : claim.Cust_Name);
            grid_->SetCell(
                r, "Brand/Type",
                failed ? std::string()
                       : Trimmed(claim.Repair_Brand) + " - " + Trimmed(claim.Repair_Equip_Desc));
            const int32_t day = IsEmptyDate(claim.Date_Billed) ? 0 : DayNumber(claim.Date_Billed);
            grid_->SetCell(r, "Date Billed", service::DateCell(claim.Date_Billed), day);
            grid_->SetCell(r, "ndate", std::to_string(day), day);
            grid_->SetCell(r, "Dist", std::to_string(claim.Distributor), claim.Distributor);
            if (failed) {
                grid_->SetCell(r, "Parts", "0", 0);
                grid_->SetCell(r, "Labor", "0", 0);
            } else {
                grid_->SetCell(r, "Parts",
                               FormatNumber(Number::Cents(builder.WarrPartTotal()), kRowFormat),
                               builder.WarrPartTotal());
                grid_->SetCell(r, "Labor",
                               FormatNumber(Number::Cents(builder.WarrLabTotal()), kRowFormat),
                               builder.WarrLabTotal());
            }
            // Both totals are added for every listed row, failed ones included. The header notes
            // that the builder clears its totals at each claim's start, so the totals are not
            // carried from one claim to the next.
            parts_cents_ += builder.WarrPartTotal();
            labor_cents_ += builder.WarrLabTotal();
        }
    });
    grid_->MoveFirst();
    // The caption shows parts plus labor. For claims of 600 + 250 cents and 100 cents, it reads
    // "$9.50".
    context.Recap().SetCaption(
        recap_figures()[0], FormatNumber(Number::Cents(parts_cents_ + labor_cents_), kSumFormat));
}

void WarrantyView::ButtonClick(std::string_view grid, int row) {
    if (grid != grid_->name() || !grid_->SelectRow(row)) return;
    // An error is logged and shown in a message, as Open Shop Work's is.
    DetailTrap trap(form_name(), "grdWarr_BtnClick");
    const bool shown = trap.Step([&] {
        // The key of the row: the shop reference, or the shop reference and the request.
        const auto cell = [&](std::string_view column) {
            return static_cast<int32_t>(grid_->CellValue(row, column).value_or(0));
        };
        const int32_t shop_ref = cell("Shop Ref");
        // The key comes from the cells' carried numbers, not their text. The row split from 702
        // carries 7 and 2, and its detail's caption shows 702.
        const int32_t key = segments_ ? SegmentClaimKey(shop_ref, cell("Req")) : shop_ref;
        std::unique_ptr<DetailForm> form = BuildWarrantyDetail(key, segments_);
        Details().Show(*form);
    });
    if (!shown) trap.Report(Details());
}

// The form and its caption are made first. FindClaim raises when WARRI has no exact key, so no
// form is returned for a key it lacks.
std::unique_ptr<DetailForm> BuildWarrantyDetail(int32_t key, bool segments) {
    cBusinessBasic& bb = RequireEngine("grdWarr_BtnClick");
    auto form = std::make_unique<DetailForm>(
        std::string(kWarrantyDetailForm),
        "Warranty Detail ...   Shop reference : " + std::to_string(key));
    // The claim of exactly this key, as the builder takes it: never the next claim's.
    const int32_t record = FindClaim(bb, key, "grdWarr_BtnClick");
    clsWarranty claim;
    int16_t flag = 0;
    claim.Unpack(bb.LreadFile("WARRL", record, flag));

    form->AddLabel("Frame1", "Customer");
    form->AddLabel("lblCust");
    // The segment form's customer block has no phone line and ends with a newline. The plain form
    // adds area code and number: 612 and 5551234 give "612-555-1234".
    if (segments)
        form->SetLabel("lblCust", std::to_string(claim.Cust_No) + "\n" +
                                      GetCustomerName(claim.Cust_No) + "\n");
    else
        form->SetLabel("lblCust", std::to_string(claim.Cust_No) + "\n" + claim.Cust_Name + "\n" +
                                      std::to_string(claim.Cust_AC) + "-" +
                                      FormatNumber(Number::Whole(claim.Cust_Phone), "000-0000"));
    form->AddLabel("Label1", "Serial #1");
    form->AddLabel("lblSn1", claim.Serial_1);
    form->AddLabel("Label2", "Serial #2");
    form->AddLabel("lblSn2", claim.Serial_2);
    form->AddLabel("Label3", "Misc Info");
    form->AddLabel("lblMisc", claim.Soldby_Name + "\r\n" + claim.Soldby_Address);

    GridModel& grid = form->AddGrid(std::string(kWarrantyDetailGrid));
    // Qty, Net and Cost are right-aligned; the other columns are left-aligned.
    for (const char* c : {"Line", "Part #", "Description", "Qty", "Net", "Cost"}) {
        const bool number = std::string_view(c) == "Qty" || std::string_view(c) == "Net" ||
                            std::string_view(c) == "Cost";
        grid.AddColumn(
            {c, c, "", false, false, number ? CellAlignment::kRight : CellAlignment::kLeft, 0});
    }
    // The customer's frame beside the frame of the misc info, the serial numbers under them, and
    // the lines taking the height left.
    form->SetLayout(
        {{layout::Group("Frame1", {"lblCust"}, 1), layout::Group("Label3", {"lblMisc"}, 1)},
         {layout::Label("Label1"), layout::Label("lblSn1"), layout::Label("Label2"),
          layout::Label("lblSn2")},
         {layout::Grid(std::string(kWarrantyDetailGrid))}});
    // The detail uses its own builder, so the list's builder and its totals are left as they are.
    // This builder gets no DDisplay call.
    clsWarrDetail builder;
    builder.ShopRef(key);
    builder.GetDetail();
    for (const DetailLine& row : builder.DetailReturn())
        AddDetailRow(grid, row, RemarkCells::kTextOnly);
    return form;
}

}  // namespace dv
