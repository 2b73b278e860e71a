/*
 * Fills the G/L asset and liability views. For each entry of the stored account list it looks the
 * account up in the chart, adds a grid row and sums the account's balance from the G/L detail. The
 * total then goes to the view's total label and its first recap figure. FindChartAccount does the
 * exact chart lookup. GetGLData runs through RunFill on load, and again after the setup button's
 * picker closes other than by Cancel. A failed balance counts as 0, marks the recap figure as an
 * error and turns the total red.
 */
#include "sales/views/gl_views.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/error.h"
#include "engine/index_cursor.h"
#include "shell/number_format.h"
#include "shell/recap_board.h"
#include "shell/settings_store.h"
#include "shell/splash.h"

namespace dv {
namespace {

using namespace grid_columns;

const GridColumn kColumns[] = {
    {"Co #", "Co #", "", false, false, kRight, 0},
    {"Account", "Account", "", false, false, kRight, 0},
    {"Description", "Description", "", false, false, kLeft, 0},
    {"Balance", "Balance", "", false, false, kRight, 0},
};

// A list entry's number as the 32-bit value the key is packed with.
int32_t KeyNumber(int64_t value) {
    // A value outside 32 bits raises an overflow rather than wrapping into some other account's
    // key.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        RaisePlatform(err::kOverflow, "GetGLData");
    return static_cast<int32_t>(value);
}

}  // namespace

std::optional<ChartAccount> FindChartAccount(cBusinessBasic& engine, int32_t company,
                                             int32_t account) {
    std::string key(6, '\0');
    Pack("C", key, company, 1);
    Pack("L", key, account, 3);
    const int32_t record = FindRecord(engine, "CHRTI", key);
    // A record number of 0 means the chart holds no key equal to this one.
    if (record == 0) return std::nullopt;
    int16_t flag = 0;
    ChartAccount held = ReadChartRecord(engine.LreadFile("CHRTL", record, flag));
    CheckChartRecord(held, record, key);
    return held;
}

GLView::GLView(GLClass gl_class)
    : View(SideOf(gl_class).identity, std::string(SideOf(gl_class).caption)),
      side_(SideOf(gl_class)) {
    AddLabel("Label1", std::string(side_.heading));
    AddLabel("lbltotal");
    const int recalc = AddLabel("lblReCalc", std::string(kReCalcCaption));
    SetLabelVisible(recalc, false);
    grid_ = &AddGrid(std::string(side_.grid));
    for (const GridColumn& c : kColumns) grid_->AddColumn(c);
    AddCommand(std::string(kSetupCommand), "&Select Accounts");
    // "Re-Calculating... please wait !" comes up beside the total while a refill runs.
    SetLayout(layout::Titled(std::string(side_.grid),
                             {layout::Total("lbltotal"), layout::Label("lblReCalc")}));
}

void GLView::Load(ViewContext& context) {
    // The context is kept so the setup button can fill the view again later.
    context_ = &context;
    context.Splash().SetProgress(std::string(side_.progress));
    RunFill(context, "GetGLData", recap_figures(), [&] { GetGLData(context); });
}

void GLView::GetGLData(ViewContext& context) {
    const std::vector<GLAccountRef> list =
        ParseAccountList(AppSettings().Get(kSettingsApplication, side_.section, kSettingsKey));
    // The grid is emptied first, so a refill replaces the rows rather than adding to them.
    grid_->RemoveAll();
    int64_t total = 0;
    bool balance_failed = false;

    cBusinessBasic& engine = RequireEngine("GetGLData");
    for (const GLAccountRef& entry : list) {
        const std::optional<ChartAccount> found =
            FindChartAccount(engine, KeyNumber(entry.company), KeyNumber(entry.account));
        if (!found) continue;  // no such account in the chart
        const ChartAccount& account = *found;
        // The four trailing key bytes stay zero, so the walk starts at the account's first detail
        // key.
        std::string detail_key(10, '\0');
        Pack("C", detail_key, account.company, 1);
        Pack("L", detail_key, account.account, 3);
        const int row = grid_->AddRow();
        grid_->SetCell(row, "Co #", std::to_string(account.company), account.company);
        grid_->SetCell(row, "Account", std::to_string(account.account), account.account);
        grid_->SetCell(row, "Description", account.name);
        const std::optional<int64_t> balance =
            GetGLBalance(detail_key, account.account, form_name());
        // One failed balance is enough to mark the whole total as failed; the row still shows 0.
        if (!balance) balance_failed = true;
        total += balance.value_or(0);
        grid_->SetCell(row, "Balance",
                       FormatNumber(Number::Cents(balance.value_or(0)), kGLBalanceFormat),
                       balance.value_or(0));
    }
    grid_->MoveFirst();

    const std::string shown = FormatNumber(Number::Cents(total), kGLBalanceFormat);
    RecapBoard& recap = context.Recap();
    if (balance_failed) {
        // MarkError leaves the caption to the recap board, so a failed total is never written
        // there as valid.
        recap.MarkError(recap_figures()[0]);
    } else {
        recap.SetCaption(recap_figures()[0], shown);
        recap.SetLabelRed(recap_figures()[0], false);
    }
    SetLabelCaption("lbltotal", std::string(side_.total_prefix) + shown);
    // A sum that left out a failed balance is no total: it shows in red, as the recap label does.
    SetLabelRed(LabelIndex("lbltotal"), balance_failed);
}

void GLView::CommandClick(std::string_view button) {
    if (button != kSetupCommand || picker_host_ == nullptr) return;
    AccountPicker picker(side_.mode);
    picker_host_->Run(picker);
    // Cancel, or a view that was never loaded, leaves everything; Done and the close box both
    // refill, and the close box does so from the list stored before.
    if (picker.cancel_flag() != 0 || context_ == nullptr) return;
    const int recalc = LabelIndex("lblReCalc");
    SetBusy(true);
    SetLabelVisible(recalc, true);
    // The busy state and the recalculating label bracket the refill; the lambda reads context_,
    // which is not null here.
    RunFill(*context_, "GetGLData", recap_figures(), [&] { GetGLData(*context_); });
    SetLabelVisible(recalc, false);
    SetBusy(false);
}

}  // namespace dv
