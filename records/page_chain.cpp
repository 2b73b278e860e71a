/*
 * Walks a document's chain of page records from its head down to page 1, then builds its detail
 * rows and per-code totals from those pages. BuildPage fills the page table (element p holds the
 * record of page p, element 0 the highest page met), and BuildDetail reads pages 1 up to that
 * highest page through the table. Each step catches its own BasicError, and Fail logs it, keeps
 * the first error and sets the error flag, so BuildDetail still runs over whatever table BuildPage
 * left. Every step gets its pages through WithSource: the source set by SetSource, else a fresh
 * EnginePageSource per step.
 */
#include "records/page_chain.h"

#include <bitset>
#include <cstdlib>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/live_record.h"
#include "engine/logical.h"
#include "engine/packed_text.h"
#include "engine/record_fields.h"
#include "records/dashes.h"
#include "records/event_log.h"

namespace dv {

void PageChainDamaged(const std::string& file, const std::string& what) {
    throw BasicError(err::kPageChain, "PageChain",
                     "Damaged page chain in file " + file + ": " + what);
}

EnginePageSource::EnginePageSource(std::string file) : name_(std::move(file)) {
    file_ = RequireEngine("PageChain").LogicalOpen(std::string(name_));
    if (!file_) throw LogicalOpenError(name_, "PageChain");
}

int32_t EnginePageSource::LastRecord() {
    return file_->LastRecord;
}

std::string EnginePageSource::Read(int32_t record) {
    int16_t flag = 0;
    return RequireEngine("PageChain").LreadFile(file_, record, flag);
}

void WalkPageChain(PageSource& source, int32_t head,
                   const std::function<void(int32_t, const std::string&)>& visit,
                   const std::string* head_record, bool status_words) {
    const std::string& file = source.Name();
    // Marks each page number already visited, so a loop is caught the second time a number comes
    // round.
    std::bitset<256> pages_met;
    int32_t n = head;
    // A head the caller has already read is not read a second time.
    std::string record = head_record != nullptr ? *head_record : source.Read(n);
    if (status_words) CheckLiveRecord(record, file, n, "the first link of its chain");
    // read counts the pages visited. With 201 pages, the 200th visit (page 2) reaches read 200 and
    // raises, so pages 201 to 2 are visited. With 200 pages, page 1 is visited at read 200 but
    // returns below, before the limit is checked.
    for (int32_t read = 1;; ++read) {
        visit(n, record);
        const int32_t page = Unpack("B", record, invol::kPagePosition);
        // Page 1's link field holds the date, so the walk never follows it.
        if (page < 2) return;
        // The check comes after visit, so a repeated record is visited again before the error: a
        // loop of records 1 and 2 visits 1, 2, 1.
        if (pages_met.test(static_cast<size_t>(page)))
            PageChainDamaged(file, "page " + std::to_string(page) + " met twice (record " +
                                       std::to_string(n) + ")");
        pages_met.set(static_cast<size_t>(page));
        if (read >= invol::kMaxPages)
            PageChainDamaged(file, "more than " + std::to_string(invol::kMaxPages) + " pages");
        // A link stored negative still counts, so -1 links to record 1.
        const int32_t link = std::abs(Unpack("K", record, invol::kLinkPosition));
        // The range is checked before reading, so a bad link raises kPageChain naming this page
        // rather than the source's 81.
        if (link < 1 || link > source.LastRecord())
            PageChainDamaged(file, "page " + std::to_string(page) + " (record " +
                                       std::to_string(n) + ") links to record " +
                                       std::to_string(link) + ", outside 1 to " +
                                       std::to_string(source.LastRecord()));
        record = source.Read(link);
        if (status_words)
            CheckLiveRecord(record, file, link,
                            [n] { return "the link of record " + std::to_string(n); });
        // n moves on only after the checks, so each error names the record that holds the bad
        // link.
        n = link;
    }
}

std::string PageChainBuilder::Label(const char* procedure) const {
    return std::string(policy_.builder) + " : " + procedure;
}

void PageChainBuilder::Begin() {
    error_ = false;
    first_error_.reset();
    pages_.fill(0);
    rows_.clear();
    totals_.fill(0);
}

// last_entry_ is overwritten by each failure, while first_error_ keeps only the earliest one.
void PageChainBuilder::Fail(const char* procedure, const BasicError& error) {
    last_entry_ = WriteEventLogError(Label(procedure), error);
    if (!first_error_) first_error_ = error;
    error_ = true;
}

template <typename Fn>
void PageChainBuilder::WithSource(Fn fn) {
    if (source_ != nullptr) {
        fn(*source_);
        return;
    }
    EnginePageSource engine(policy_.file);
    fn(engine);
}

void PageChainBuilder::GetDetail(int32_t head) {
    Begin();
    try {
        // Only checks that the head can be read; a failure skips the walk and the build entirely.
        WithSource([head](PageSource& source) { source.Read(head); });
    } catch (const BasicError& e) {
        Fail("GetDetail", e);
        return;
    }
    WalkAndBuild(head);
}

void PageChainBuilder::WalkAndBuild(int32_t head) {
    if (policy_.name_alphabet) SwitchAlphabet(0, kNameSet);
    try {
        WithSource([this, head](PageSource& source) { BuildPage(source, head); });
    } catch (const BasicError& e) {
        Fail("BuildPage", e);
    }
    try {
        WithSource([this](PageSource& source) { BuildDetail(source); });
    } catch (const BasicError& e) {
        Fail("BuildDetail", e);
    }
}

void PageChainBuilder::BuildPage(PageSource& source, int32_t head) {
    try {
        WalkPageChain(
            source, head,
            [this](int32_t n, const std::string& record) {
                const int32_t page = Unpack("B", record, invol::kPagePosition);
                // Keeps the index within the 201-element table; a page 0 reaches visit because the
                // walk returns only after visiting it.
                if (page < 1 || page > invol::kMaxPages)
                    PageChainDamaged(policy_.file, "record " + std::to_string(n) +
                                                       " holds page number " +
                                                       std::to_string(page) + ", outside 1 to 200");
                pages_[static_cast<size_t>(page)] = n;
                if (page > pages_[0]) pages_[0] = page;
            },
            nullptr, policy_.status_words);
    } catch (const BasicError& e) {
        Fail("BuildPage", e);
    }
}

void PageChainBuilder::BuildDetail(PageSource& source) {
    rows_.clear();
    totals_.fill(0);
    try {
        // A page number missing from the table leaves record 0 there, which PageSource::Read
        // refuses with 81, so the build fails under BuildDetail.
        source.Read(pages_[static_cast<size_t>(pages_[0])]);
        for (int32_t p = 1; p <= pages_[0]; ++p) {
            const std::string page = source.Read(pages_[static_cast<size_t>(p)]);
            const int32_t slots = Unpack("B", page, invol::kSlotsPosition);
            DetailLine row;
            if (policy_.segment_position > 0)
                row.segment = Unpack("B", page, policy_.segment_position);
            for (int32_t j = 1; j <= slots; ++j) {
                // Zero-based offset of slot j: j = 1 gives 160, j = 2 gives 204.
                const size_t at =
                    static_cast<size_t>(invol::kFirstSlot - 1 + invol::kSlotLength * (j - 1));
                // A slot starting past the record's end becomes an empty view instead of an
                // out-of-range substr.
                const std::string_view slot =
                    at < page.size() ? std::string_view(page).substr(at, invol::kSlotLength)
                                     : std::string_view();
                row.code = UcmView(fields::Mid(slot, 1, 2));
                // row is reused across slots, so a remark zeroes the numbers a previous line left
                // in it.
                if (row.IsRemark()) {
                    row.text = UcmView(fields::Mid(slot, 3, 42));
                    row.description.clear();
                    row.quantity = row.net_each = row.cost_each = 0;
                } else {
                    std::string part = UcmView(fields::Mid(slot, 3, 12));
                    std::string dashes = UcmView(fields::Mid(slot, 15, 2));
                    row.text = InsertDashes(part, dashes);
                    row.description = UcmView(fields::Mid(slot, 17, 14));
                    row.quantity = Unpack("J", slot, 31) / 10;  // toward zero
                    row.net_each = Unpack("K", slot, 33);
                    row.cost_each = Unpack("D", slot, 36);
                    const int total = policy_.total_for ? policy_.total_for(row.code) : -1;
                    // The index must fit both the policy's count and the fixed array.
                    if (total >= 0 && static_cast<size_t>(total) < policy_.total_count &&
                        static_cast<size_t>(total) < kMaxTotals) {
                        int64_t& sum = totals_[static_cast<size_t>(total)];
                        // For example, quantity 3 at 250 cents each adds 750; an overflow raises,
                        // and the failure is logged under BuildDetail.
                        if (__builtin_add_overflow(sum, int64_t{row.quantity} * row.net_each, &sum))
                            RaisePlatform(err::kOverflow, "BuildDetail");
                    }
                }
                rows_.push_back(row);
            }
        }
    } catch (const BasicError& e) {
        Fail("BuildDetail", e);
    }
}

}  // namespace dv
