/*
 * Fills the Open Shop Work grid from the open shop-job table and opens a job's detail from a row's
 * button. Load sets the progress text and runs GetShopData inside RunFill. GetShopData reads the
 * sub-status names block, walks both job-table block ranges slot by slot, and unpacks each INVOL
 * head page into one clsShop that is reused for every row. It adds a row for each job that is not
 * billed and sums the sub-totals into total_cents_ for the recap caption. ButtonClick takes the
 * row's "Job #" value and builds the detail through BuildShopDetail inside a DetailTrap, which
 * turns a failure into a logged message.
 */
#include "service/views/shop_view.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/error.h"
#include "engine/live_record.h"
#include "sales/customer_record.h"
#include "service/shop_page.h"
#include "service/shop_record.h"
#include "service/views/service_views_support.h"
#include "service/views/shop_detail.h"
#include "shell/detail_form.h"
#include "shell/detail_trap.h"
#include "shell/number_format.h"
#include "shell/operation_log.h"
#include "shell/options.h"
#include "shell/recap_board.h"
#include "shell/splash.h"

namespace dv {
namespace {

// The recap sum's picture is wider than kRowFormat, the per-row picture. With Number::Cents, 950
// cents show as "$9.50" and 0 shows as "$.00".
constexpr std::string_view kSumFormat = "$#,###,###.00";
constexpr std::string_view kRowFormat = "$##,###.00";

}  // namespace

// Only a one-character status from "1" to "5" takes a sub-status name. A longer status such as
// "12" falls through to "No status". SubStatusAt gives a 1-based position, hence the − 1. If it
// returns 447, at is 446 and substr takes up to kSubStatusSize characters from there, fewer if the
// block ends sooner.
std::string ShopStatusText(std::string_view status, std::string_view block450) {
    if (status.size() == 1 && status[0] >= '1' && status[0] <= '5') {
        const auto at = static_cast<size_t>(file0::SubStatusAt(status[0] - '0') - 1);
        // A position past the end of the names block gives plain "Open" rather than an empty name
        // after "Open-".
        if (at >= block450.size()) return "Open";
        return "Open-" + std::string(block450.substr(at, file0::kSubStatusSize));
    }
    // Any other code, including an empty status or "B", gives "No status". GetShopData skips "B"
    // rows before it asks for their text.
    if (status == "O") return "Open";
    if (status == "S") return "Scratch";
    if (status == "C") return "Complete";
    return "No status";
}

// Column order fixes the indexes that header clicks use. "Job #" is the only button column. The
// two date columns sort through the hidden day-number columns named in sort_by, because the shown
// date text would not sort by date.
ShopView::ShopView() : View(kShopIdentity, "Open Shop Work") {
    AddLabel("Label1", "Open Shop Jobs");
    grid_ = &AddGrid(std::string(kShopGrid));
    SetLayout(layout::Titled(std::string(kShopGrid)));
    auto add = [&](const char* name, const char* caption, bool hidden, bool button,
                   CellAlignment align, SortKind sort, const char* sort_by = "") {
        grid_->AddColumn({name, caption, "", hidden, button, align, 0, sort, sort_by});
    };
    using namespace grid_columns;
    add("Job #", "Job #", false, true, kRight, kNumber);
    add("Status", "Status - Cat", false, false, kLeft, kText);
    add("Shop Ref #", "Shop Ref #", false, false, kRight, kNumber);
    add("Request", "Request", false, false, kRight, kNone);
    add("Account", "Cust #", false, false, kRight, kNumber);
    add("Name", "Name", false, false, kLeft, kText);
    add("CM", "CM", false, false, kRight, kNumber);
    add("Date In", "Date In", false, false, kRight, SortKind::kDate, "ndateIn");
    add("Date Comp", "Date Comp", false, false, kRight, SortKind::kDate, "ndateComp");
    add("Sub-Total", "Sub-Total", false, false, kRight, kNumber);
    add("Warranty", "Warranty", false, false, CellAlignment::kCenter, kText);
    add("Brand", "Brand", false, false, kLeft, kText);
    add("ndateIn", "ndate", true, false, kRight, kNone);
    add("ndateComp", "ndateComp", true, false, kRight, kNone);
    grid_->SetToolTip("Click on Blue headers to sort grid by that column");
}

// The progress text is set before the fill starts. RunFill is given the view's recap figures and
// runs GetShopData as the fill.
void ShopView::Load(ViewContext& context) {
    context.Splash().SetProgress(std::string(kShopProgress));
    RunFill(context, "GetShopData", recap_figures(), [&] { GetShopData(context); });
}

void ShopView::GetShopData(ViewContext& context) {
    // The option is read before the engine is required, so warranty_segments_ is refreshed by
    // every load.
    warranty_segments_ = context.GetOption(file0::kOptionShopSegments);
    cBusinessBasic& bb = RequireEngine("GetShopData");
    clsShop shop;
    int16_t flag = 0;
    // The status names and both job tables in one read.
    bb.BlockReadRunAhead(file0::kName, file0::kSubStatusBlock, file0::kJobTableLastBlock);
    const std::string names = bb.BlockReadFile(file0::kName, file0::kSubStatusBlock, flag);
    // Clearing the rows and zeroing the total make a reload replace the list instead of adding to
    // it.
    grid_->RemoveAll();
    total_cents_ = 0;
    for (int32_t block = file0::kJobTableFirstBlock; block <= file0::kJobTableLastBlock; ++block) {
        // The loop jumps from the end of the low table straight to the start of the high one. With
        // the ranges 451-458 and 501-571, the block after 458 is 501.
        if (block == file0::kJobTableLowLastBlock + 1) block = file0::kJobTableHighFirstBlock;
        const std::string table = bb.BlockReadFile(file0::kName, block, flag);
        for (int32_t slot = 0; slot < file0::kJobSlots; ++slot) {
            const int32_t n = Unpack("L", table, file0::JobSlotAt(slot));
            // Each slot holds an L INVOL record number. A value below 1 marks an empty slot.
            if (n < 1) continue;
            const std::string page = ReadLiveRecord(bb, "INVOL", n, "the job table of FILE0");
            shop.Unpack(page);
            // A billed job adds neither a row nor anything to the total.
            if (shop.Status == "B") continue;
            const int r = grid_->AddRow();
            // The fourth argument is the number the cell carries for numeric sorting. The text is
            // only what is shown.
            grid_->SetCell(r, "Job #", std::to_string(shop.JobNumber), shop.JobNumber);
            grid_->SetCell(r, "Shop Ref #", std::to_string(shop.ShopReference), shop.ShopReference);
            grid_->SetCell(r, "Account", std::to_string(shop.Account), shop.Account);
            grid_->SetCell(r, "Name", RawCustomerName(bb, shop.Account));
            grid_->SetCell(r, "CM", std::to_string(shop.Counterman), shop.Counterman);
            grid_->SetCell(r, "Date In", service::DateCell(shop.DateCheckedIn));
            // A page too short for a day number gives 0. A C is two bytes.
            auto day_at = [&page](int32_t at) {
                return page.size() >= static_cast<size_t>(at + 1) ? Unpack("C", page, at) : 0;
            };
            const int32_t day_in = day_at(shop_page::kCheckedInDayAt);
            grid_->SetCell(r, "ndateIn", std::to_string(day_in), day_in);
            grid_->SetCell(r, "Sub-Total", FormatNumber(Number::Cents(shop.Sub_Total), kRowFormat),
                           shop.Sub_Total);
            total_cents_ += shop.Sub_Total;
            grid_->SetCell(r, "Status", ShopStatusText(shop.Status, names));
            grid_->SetCell(r, "Brand", shop.RepairBrand);
            // Only a completed job shows its completion date. Any other job gets blank text and
            // the day number 0.
            if (shop.Status == "C") {
                const int32_t day_done = day_at(shop_page::kCompletedDayAt);
                grid_->SetCell(r, "Date Comp", service::DateCell(shop.DateCompleted));
                grid_->SetCell(r, "ndateComp", std::to_string(day_done), day_done);
            } else {
                grid_->SetCell(r, "Date Comp", "");
                grid_->SetCell(r, "ndateComp", "0", 0);
            }
            if (shop.Warranty == "Y") grid_->SetCell(r, "Warranty", shop.Warranty);
            // Segment 0 is the first request and leaves Request blank. Segment 1 shows "2".
            if (shop.segment != 0)
                grid_->SetCell(r, "Request", std::to_string(shop.segment + 1), shop.segment + 1);
            // The payload is the INVOL record number n, not the job number.
            grid_->SetPayload(r, std::to_string(n));
        }
    }
    grid_->MoveFirst();
    // recap_figures()[0] is the one figure of kShopIdentity. It shows the sum of every listed
    // sub-total.
    context.Recap().SetCaption(recap_figures()[0],
                               FormatNumber(Number::Cents(total_cents_), kSumFormat));
}

void ShopView::ButtonClick(std::string_view grid, int row) {
    // A click from another grid, or on a row that cannot be selected, does nothing.
    if (grid != grid_->name() || !grid_->SelectRow(row)) return;
    const std::optional<int64_t> job = grid_->CellValue(row, "Job #");
    // An error goes into the operation log and, without its "*", into a message box through the
    // view's detail host ("Error in frmShop grdShop_BtnClick routine error # :  81  Illegal ...").
    DetailTrap trap(form_name(), "grdShop_BtnClick");
    const bool shown = trap.Step([&] {
        // A row without a "Job #" value passes job 0 to BuildShopDetail.
        std::unique_ptr<DetailForm> form = BuildShopDetail(static_cast<int32_t>(job.value_or(0)));
        Details().Show(*form);
    });
    // The report is made only when Step returns false, that is, when building or showing the
    // detail failed.
    if (!shown) trap.Report(Details());
}

}  // namespace dv
