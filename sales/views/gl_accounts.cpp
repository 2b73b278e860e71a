/*
 * Decodes the stored G/L account list, reads and checks chart-of-accounts records, sums one
 * account's balance from the G/L detail, and holds the account picker dialog's model. GetGLBalance
 * walks GLDTI keys inside one company from a start key and reads each GLDTL record. It sums
 * DetailAmount until a record names another account, and it turns any raised error into a log
 * entry and nullopt. The picker fills its available grid from CHRTI/CHRTL when it is built and
 * moves rows between its two grids by the bookmarks kept in one selection list per grid. Done
 * writes the display grid back to the settings store in the entry format ParseAccountList reads.
 */
#include "sales/views/gl_accounts.h"

#include <algorithm>
#include <exception>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/index_cursor.h"
#include "engine/live_record.h"
#include "records/clock_text.h"
#include "shell/number_format.h"
#include "shell/operation_log.h"
#include "shell/settings_store.h"
#include "shell/view.h"

namespace dv {
namespace {

// Log entries break their lines with CR LF.
constexpr std::string_view kCrLf = "\r\n";

// The fields follow GLSide's order: class, section, mode, class character, identity, caption,
// grid, heading, progress text and total prefix; only the liability side puts "Total " before its
// total.
const GLSide kAsset{GLClass::kAsset,
                    "Asset",
                    "A",
                    'A',
                    kGLAssetIdentity,
                    "G/L Asset Total",
                    "grdGLCash",
                    "General Ledger Asset Accounts",
                    "Loading General Ledger Asset Accounts...",
                    ""};
const GLSide kLiability{GLClass::kLiability,
                        "Liability",
                        "L",
                        'L',
                        kGLLiabilityIdentity,
                        "G/L Liabilities",
                        "grdGLPay",
                        "General Ledger Liability Accounts",
                        "Loading General Ledger Liability Accounts...",
                        "Total "};

// G/L detail fields.
constexpr int32_t kDetailAccountAt = 5;
constexpr int32_t kDetailSignAt = 53;
constexpr int32_t kDetailMillionsAt = 54;
constexpr int32_t kDetailCentsAt = 56;
// Example: millions 2 and cents 345 give 2 x 1,000,000 + 345 = 2,000,345 cents, shown as
// $20,003.45.
constexpr int64_t kMillion = 1000000;

// The chart walk starts at company 0, account 1.
constexpr int32_t kFirstChartAccount = 1;

}  // namespace

const GLSide& SideOf(GLClass gl_class) {
    // Any class other than kAsset maps to the liability side.
    return gl_class == GLClass::kAsset ? kAsset : kLiability;
}

const GLSide& SideOfMode(std::string_view mode) {
    return mode == "A" ? kAsset : kLiability;
}

// Blanks between digits are skipped as well as before them: " 1 2x" gives 1, then 12, and stops at
// 'x', returning 12.
int64_t LeadingNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    bool negative = false;
    // A sign counts only right after the leading blanks; "-" alone gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (blank(c)) continue;
        if (c < '0' || c > '9') break;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // The test runs before value * 10 + d, so the sum never passes INT64_MAX:
        // "9223372036854775807" passes, while "9223372036854775808" raises at its last digit.
        if (value > (static_cast<uint64_t>(INT64_MAX) - d) / 10)
            RaisePlatform(err::kOverflow, "Val");
        value = value * 10 + d;
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

std::vector<GLAccountRef> ParseAccountList(const std::optional<std::string>& stored) {
    // Only an absent setting falls back to the default; a stored value, even an empty one, is used
    // as it is.
    const std::string text = stored ? *stored : std::string(kDefaultAccountList);
    std::vector<GLAccountRef> list;
    for (const std::string& entry : Split(text, ",")) {
        const std::string_view e = entry;
        // The first two characters are the company and the rest the account: the default "1" gives
        // company 1 and, from an empty rest, account 0.
        list.push_back({LeadingNumber(e.substr(0, 2)),
                        LeadingNumber(e.substr(std::min<size_t>(2, e.size())))});
    }
    return list;
}

std::string AccountEntry(int64_t company, int64_t account) {
    // The company is padded to two digits and the account is not: company 12, account 7 gives
    // "127".
    return FormatNumber(Number::Whole(company), "00") + std::to_string(account);
}

int64_t DetailAmount(std::string_view record) {
    const int64_t amount = int64_t{Unpack("C", record, kDetailMillionsAt)} * kMillion +
                           Unpack("L", record, kDetailCentsAt);
    // Only a sign byte of exactly 1 negates; any other value leaves the amount positive.
    return Unpack("B", record, kDetailSignAt) == 1 ? -amount : amount;
}

ChartAccount ReadChartRecord(std::string_view record) {
    ChartAccount a;
    a.company = Unpack("C", record, 3);
    a.account = Unpack("L", record, 5);
    // Clamping the start keeps substr from throwing on a short record: the class and name then
    // come out short or empty.
    a.class_char = std::string(record.substr(std::min<size_t>(8, record.size()), 1));
    a.name = std::string(record.substr(std::min<size_t>(9, record.size()), 30));
    return a;
}

void CheckChartRecord(const ChartAccount& held, int32_t number, std::string_view key) {
    // The company is compared first, so a record wrong in both fields is reported for its company.
    CheckRecordNumber("CHRTL", number, held.company, Unpack("C", key, 1), "CHRTI");
    CheckRecordNumber("CHRTL", number, held.account, Unpack("L", key, 3), "CHRTI");
}

std::optional<int64_t> GetGLBalance(const std::string& key, int32_t account,
                                    std::string_view form) {
    // The record, the account and the sum sit outside the try block so the log entry can name the
    // last GLDTL record and account reached.
    int64_t sum = 0;
    int32_t record = 0;
    int32_t last_account = 0;
    try {
        cBusinessBasic& engine = RequireEngine("GetGLBalance");
        // The walk keeps to the company's keys: the detail of another company under the same
        // account number belongs to that company's balance.
        KeyRange range = KeyRange::Prefix(std::string_view(key).substr(0, 2));
        range.from = key;
        std::string scratch;
        IndexCursor(engine, "GLDTI").Walk(range, [&](const IndexCursor& at) {
            // This is set before the entry is read, so a failing read is logged with this entry's
            // record.
            record = at.raw_record();
            // Decoded before the walk's next read.
            const std::string_view data = engine.LreadFileView("GLDTL", at.record(), scratch);
            last_account = Unpack("L", data, kDetailAccountAt);
            // Past the run, the key and the entry name the same other account; a key of one
            // account that reaches an entry of another is no run's end but a damaged file.
            CheckRecordNumber("GLDTL", at.record(), last_account, Unpack("L", at.key(), 3),
                              "GLDTI");
            // Returning false ends the walk; an account with no detail entries ends at once with a
            // balance of 0, not nullopt.
            if (last_account != account) return false;
            sum += DetailAmount(data);
            return true;
        });
        return sum;
    } catch (const std::exception& e) {
        int32_t number = 0;
        std::string description;
        ErrorParts(e, number, description);
        mLogLine = "*Error in " + std::string(form) +
                   " GetGLBalance function error # :  " + std::to_string(number) + "  " +
                   std::string(kCrLf) + description + "  at line :0" + std::string(kCrLf) +
                   "gldtl record =" + std::to_string(record) + std::string(kCrLf) +
                   "Acct=" + std::to_string(last_account);
        WriteLog(mLogPath, mLogLine);
        // nullopt tells the caller the balance failed, which a real zero balance never does.
        return std::nullopt;
    }
}

// ---- The account picker ----

AccountPicker::AccountPicker(std::string_view mode) : side_(&SideOfMode(mode)) {
    available_caption_ = side_->gl_class == GLClass::kAsset ? "Avalable Asset Accounts"
                                                            : "Avalable Liability Accounts";
    // Both grids get the same column names, so MoveLine can copy a row cell by cell by name.
    for (GridModel* g : {&available_, &display_}) {
        g->AddColumn({std::string(kPickerCompany), std::string(kPickerCompany), "", false, false,
                      CellAlignment::kRight, 0});
        g->AddColumn({std::string(kPickerAccount), std::string(kPickerAccount), "", false, false,
                      CellAlignment::kRight, 0});
        g->AddColumn({std::string(kPickerName), std::string(kPickerName), "", false, false,
                      CellAlignment::kLeft, 0});
    }
    // The available grid is filled here, so a new picker is ready to show.
    GetGLAccount();
}

void AccountPicker::GetGLAccount() {
    // step marks how far the chart loop got (1 to 5); the log entry prints it as "posit".
    int step = 0;
    int32_t record = 0, found = 0, counter = 0;
    const std::string gl_type(1, side_->class_char);
    try {
        cBusinessBasic& engine = RequireEngine("GetGLAccount");
        step = 1;
        std::string key(6, '\0');
        Pack("L", key, kFirstChartAccount, 3);
        IndexCursor chart(engine, "CHRTI");
        int16_t flag = 0;
        step = 2;
        // The seek lands on the first chart key from company 0, account 1 on, so the loop visits
        // the chart in key order.
        chart.Seek(key);
        chart.Check();
        // found keeps the first record the seek reached, for the log entry's "crx".
        found = chart.raw_record();
        record = chart.record();
        counter = 1;
        while (chart.Valid()) {
            step = 3;
            const ChartAccount a = ReadChartRecord(engine.LreadFile("CHRTL", record, flag));
            CheckChartRecord(a, record, chart.key());
            // Rows of the other class are read and checked but not added.
            if (a.class_char == gl_type) {
                step = 4;
                const int row = available_.AddRow();
                available_.SetCell(row, kPickerCompany, std::to_string(a.company));
                available_.SetCell(row, kPickerAccount, std::to_string(a.account));
                available_.SetCell(row, kPickerName, a.name);
            }
            step = 5;
            chart.Next();
            chart.Check();
            record = chart.record();
            ++counter;
        }
    } catch (const std::exception& e) {
        int32_t number = 0;
        std::string description;
        ErrorParts(e, number, description);
        // Only a BasicError carries a source; any other exception logs an empty one.
        const auto* basic = dynamic_cast<const BasicError*>(&e);
        const std::string source = basic ? basic->source() : std::string();
        const Date now = Now();
        const std::string crlf(kCrLf);
        mLogLine = "*" + ShortDateText(now) + " : " + ShortTimeText(now) +
                   " : module frmsetup/getglaccount" + crlf + std::to_string(number) + "  " +
                   description + "  " + source + crlf + "---posit = " + std::to_string(step) +
                   "  Gltype=" + gl_type + crlf +
                   "---error line =  0 cr = " + std::to_string(record) +
                   " crx = " + std::to_string(found) + crlf + "---cnt = " + std::to_string(counter);
        WriteLog(mLogPath, mLogLine);
        // A non-empty error_message_ is what marks the failed load; it also goes to the log as a
        // second entry.
        error_message_ = "Error :" + std::to_string(number) + " " + description + crlf +
                         "can not load GL chart of accounts !";
        mLogLine = "*" + error_message_;
        WriteLog(mLogPath, mLogLine);
    }
    // This runs after a failure too, so the rows read before the error stay and the grid stands on
    // the first of them.
    available_.MoveFirst();
}

void AccountPicker::Select(int index, int row, bool selected) {
    // Any nonzero index selects the display grid's list.
    std::vector<Bookmark>& list = selection_[index ? 1 : 0];
    const Bookmark b = grid(index).BookmarkOf(row);
    const auto at = std::find(list.begin(), list.end(), b);
    // Selecting a row that is already selected, or deselecting one that is not, changes nothing.
    if (selected && at == list.end()) list.push_back(b);
    if (!selected && at != list.end()) list.erase(at);
}

void AccountPicker::ClearSelection(int index) {
    selection_[index ? 1 : 0].clear();
}

void AccountPicker::MoveLine(int from, int to, Bookmark bookmark) {
    const GridModel& source = grid(from);
    GridModel& target = grid(to);
    const int row = source.RowOf(bookmark);
    // A bookmark no longer in the source grid copies nothing.
    if (row < 0) return;
    const int added = target.AddRow();
    for (int c = 0; c < source.ColumnCount(); ++c)
        target.SetCell(added, source.Column(c).name, source.CellText(row, c));
    target.SetCurrentRow(added);
}

void AccountPicker::DeleteSelected(int index) {
    GridModel& g = grid(index);
    std::vector<Bookmark>& list = selection_[index ? 1 : 0];
    // The rows that stay, in their order; the grid is rebuilt from them.
    std::vector<std::vector<std::string>> kept;
    for (int r = 0; r < g.RowCount(); ++r) {
        if (std::find(list.begin(), list.end(), g.BookmarkOf(r)) != list.end()) continue;
        std::vector<std::string> cells;
        for (int c = 0; c < g.ColumnCount(); ++c) cells.push_back(g.CellText(r, c));
        kept.push_back(std::move(cells));
    }
    // The old bookmarks name rows that the rebuild below removes, so the list is emptied with
    // them.
    list.clear();
    g.RemoveAll();
    for (const auto& cells : kept) {
        const int r = g.AddRow();
        for (int c = 0; c < g.ColumnCount(); ++c) g.SetCell(r, c, cells[static_cast<size_t>(c)]);
    }
    g.MoveFirst();
}

void AccountPicker::Move(int index) {
    switch (index) {
        case 0:
        case 2: {
            const int from = index == 0 ? 0 : 1;
            const std::vector<Bookmark> list = selection_[from];
            // The list is walked backwards: the row selected last is copied first.
            for (auto it = list.rbegin(); it != list.rend(); ++it) MoveLine(from, 1 - from, *it);
            DeleteSelected(from);
            break;
        }
        case 1: {
            available_.MoveFirst();
            for (int r = 0; r < available_.RowCount(); ++r) {
                MoveLine(0, 1, available_.BookmarkOf(r));
                // Each row is selected as it is copied, so DeleteSelected then empties the
                // available grid.
                Select(0, r);
            }
            DeleteSelected(0);
            break;
        }
        case 3: {
            display_.MoveFirst();
            for (int r = 0; r < display_.RowCount(); ++r) MoveLine(1, 0, display_.BookmarkOf(r));
            // The display grid is emptied directly, so its selection is cleared by hand.
            ClearSelection(1);
            display_.RemoveAll();
            break;
        }
        default:
            break;
    }
}

// Example: display rows (1, 100) and (12, 7) give "01100,127".
std::string AccountPicker::AccountsText() const {
    std::string text;
    for (int r = 0; r < display_.RowCount(); ++r) {
        text += AccountEntry(LeadingNumber(display_.CellText(r, kPickerCompany)),
                             LeadingNumber(display_.CellText(r, kPickerAccount)));
        text += ",";
    }
    // This drops the trailing comma; no rows leave the text empty.
    if (!text.empty()) text.pop_back();
    return text;
}

std::string AccountPicker::Done() {
    close_ = Close::kDone;
    std::string text = AccountsText();
    // An empty display grid stores an empty value, which a later read keeps rather than replacing
    // it with the default.
    AppSettings().Save(kSettingsApplication, side_->section, kSettingsKey, text);
    return text;
}

}  // namespace dv
