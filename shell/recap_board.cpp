/*
 * Builds the recap board view, whose labels the other views' fills write their figures into. The
 * layout table places each board label in a block. The constructor creates one lblRecap(i) label
 * per board figure and then a compile-date label. SetCaption and MarkError write a figure's label
 * by index after a range check, and Click reports whether a label shows the data error text. Load
 * stamps the compile-date label.
 */
#include "shell/recap_board.h"

#include "shell/main_tables.h"

#include "engine/dates.h"
#include "engine/error.h"
#include "records/clock_text.h"

namespace dv {

// The first values 0 to 21 each appear exactly once, but not in array order. The fourth value
// counts up from 1 within each block.
const std::array<RecapPlace, kRecapLabelCount> kRecapLayout = {{
    {0, "Accounts Receivable", RecapBlock::kAssets, 1, ""},
    {6, "Billed Warranties", RecapBlock::kAssets, 2, ""},
    {4, "G/L Asset Total", RecapBlock::kAssets, 3, ""},
    {1, "Inventory - Parts", RecapBlock::kAssets, 4, ""},
    {11, "Floor Plan", RecapBlock::kAssets, 5, ""},
    {12, "Units", RecapBlock::kAssets, 6, ""},
    {2, "Open Sales Orders", RecapBlock::kAssets, 7, ""},
    {3, "Open Shop Work", RecapBlock::kAssets, 8, ""},
    {5, "Pending Returns", RecapBlock::kAssets, 9, ""},
    {7, "Todays Sales", RecapBlock::kAssets, 10, ""},
    {10, "Todays Cash", RecapBlock::kAssets, 11, ""},
    {8, "Open Purchase Orders", RecapBlock::kLiabilities, 1, ""},
    {9, "G/L Liability Total", RecapBlock::kLiabilities, 2, ""},
    {13, "MTD", RecapBlock::kSalesAndProfit, 1, "Sales"},
    {14, "MTD", RecapBlock::kSalesAndProfit, 2, "Cost"},
    {15, "MTD", RecapBlock::kSalesAndProfit, 3, "GPR"},
    {16, "YTD", RecapBlock::kSalesAndProfit, 4, "Sales"},
    {17, "YTD", RecapBlock::kSalesAndProfit, 5, "Cost"},
    {18, "YTD", RecapBlock::kSalesAndProfit, 6, "GPR"},
    {19, "LYR", RecapBlock::kSalesAndProfit, 7, "Sales"},
    {20, "LYR", RecapBlock::kSalesAndProfit, 8, "Cost"},
    {21, "LYR", RecapBlock::kSalesAndProfit, 9, "GPR"},
}};

RecapBoard::RecapBoard() : View(std::string(form::kRecap), std::string(kRecapCaption)) {
    // AddLabel appends in order, so lblRecap(i) gets label index i. The compile-date label added
    // next sits at index kRecapLabelCount.
    for (int i = 0; i < kRecapLabelCount; ++i) AddLabel("lblRecap(" + std::to_string(i) + ")");
    AddLabel("lblcompiledate");
}

int RecapBoard::CheckIndex(int index) const {
    // Raises a subscript error naming the control array rather than the form. This also keeps the
    // compile-date label out of reach of SetCaption and MarkError.
    if (index < 0 || index >= kRecapLabelCount) RaisePlatform(err::kSubscript, "lblRecap");
    return index;
}

void RecapBoard::SetCaption(int index, std::string caption) {
    SetLabelCaption(CheckIndex(index), std::move(caption));
}

void RecapBoard::MarkError(int index) {
    SetLabelRed(CheckIndex(index), true);
    // The index was checked just above. The label turns red before its caption changes, and the
    // listener hears of each change separately.
    SetLabelCaption(index, std::string(kDataError));
}

bool RecapBoard::Click(int index) const {
    // An out-of-range index gives false instead of raising. Only a caption exactly equal to
    // kDataError counts.
    return index >= 0 && index < kRecapLabelCount && Label(index).caption == kDataError;
}

void RecapBoard::Load(ViewContext&) {
    const Date now = Now();
    // The text comes from Now() when Load runs, e.g. " Compiled  " + date + "  " + time.
    SetLabelCaption(kCompileLabel, " Compiled  " + ShortDateText(now) + "  " + ShortTimeText(now));
}

}  // namespace dv
