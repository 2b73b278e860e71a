// The bounded walk of a document's page chain, over pages written by hand and read from memory:
// where a chain ends, and each damage that ends the walk in a numbered error naming the file.
#include "records/page_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "test_support/invoice_pages.h"

namespace dv {
namespace {

using testing::Page;

// The records of one file, record n at index n - 1.
class MemoryPages : public PageSource {
  public:
    explicit MemoryPages(std::vector<std::string> records) : records_(std::move(records)) {}
    const std::string& Name() const override { return name_; }
    int32_t LastRecord() override { return static_cast<int32_t>(records_.size()); }
    std::string Read(int32_t record) override {
        if (record < 1 || record > LastRecord())
            throw BasicError(err::kRecordNumber, "Read", "record " + std::to_string(record));
        return records_[static_cast<size_t>(record - 1)];
    }

  private:
    std::string name_ = "INVOL";
    std::vector<std::string> records_;
};

// Records 1 to n holding pages 1 to n, each linking to the page below; page 1 holds a date.
std::vector<std::string> Chain(int32_t pages) {
    std::vector<std::string> records;
    for (int32_t p = 1; p <= pages; ++p)
        records.push_back(Page(p, p == 1 ? 111524 : p - 1, {}).str());
    return records;
}

// The record numbers from `from` down to `to`.
std::vector<int32_t> Down(int32_t from, int32_t to) {
    std::vector<int32_t> records;
    for (int32_t n = from; n >= to; --n) records.push_back(n);
    return records;
}

TEST(PageChainWalk, EndsAtPageOneOrInANumberedErrorNamingTheFile) {
    std::vector<std::string> deleted = Chain(3);
    deleted[1] = Page(2, 1, {}, -1, 0).str();  // status word 0 on the page record 3 links to
    const struct {
        const char* what;
        std::vector<std::string> records;
        int32_t head;
        bool status_words;
        std::vector<int32_t> visited;
        int32_t error;  // 0: the walk ends at page 1
        std::string description;
    } cases[] = {
        {"three pages, head first", Chain(3), 3, true, {3, 2, 1}, 0, ""},
        {"one page", Chain(1), 1, true, {1}, 0, ""},
        {"a link stored negative",
         {Page(1, 111524, {}).str(), Page(2, -1, {}).str()},
         2,
         true,
         {2, 1},
         0,
         ""},
        {"200 pages, the most a document has", Chain(200), 200, true, Down(200, 1), 0, ""},
        {"201 pages", Chain(201), 201, true, Down(201, 2), err::kPageChain,
         "Damaged page chain in file INVOL: more than 200 pages"},
        {"a loop of two records",
         {Page(3, 2, {}).str(), Page(2, 1, {}).str()},
         1,
         true,
         {1, 2, 1},
         err::kPageChain,
         "Damaged page chain in file INVOL: page 3 met twice (record 1)"},
        {"a link past the file's last record",
         {Page(1, 111524, {}).str(), Page(2, 3, {}).str()},
         2,
         true,
         {2},
         err::kPageChain,
         "Damaged page chain in file INVOL: page 2 (record 2) links to record 3, outside 1 to 2"},
        {"a link of 0 above page 1",
         {Page(2, 0, {}).str()},
         1,
         true,
         {1},
         err::kPageChain,
         "Damaged page chain in file INVOL: page 2 (record 1) links to record 0, outside 1 to 1"},
        {"a deleted head",
         deleted,
         2,
         true,
         {},
         err::kRecordNotLive,
         "Record 2 of INVOL is not in use (status word 0), yet the first link of its chain names "
         "it"},
        {"a deleted page",
         deleted,
         3,
         true,
         {3},
         err::kRecordNotLive,
         "Record 2 of INVOL is not in use (status word 0), yet the link of record 3 names it"},
        {"a deleted page where pages carry no status word", deleted, 3, false, {3, 2, 1}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPages file(c.records);
        std::vector<int32_t> visited;
        int32_t error = 0;
        std::string description;
        try {
            WalkPageChain(
                file, c.head, [&](int32_t n, const std::string&) { visited.push_back(n); }, nullptr,
                c.status_words);
        } catch (const BasicError& e) {
            error = e.number();
            description = e.description();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(visited, c.visited);
    }
}

}  // namespace
}  // namespace dv
