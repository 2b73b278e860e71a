/*
 * Exercises the engine's index calls (iKFind, iKNext, iKPrev, iKLast, iKCount and iKLength)
 * against index files that are either spelled out byte by byte or made by BuildIndex. Each test
 * registers its files through the fixture's AddIndex, and Start then writes the links file and
 * starts the engine, so every AddIndex must come before Start. A search fills a 544-byte cursor:
 * 32 bytes of header copy, walk state and node path, then the current 512-byte node. KNext and
 * KPrev read and update that cursor, so they need one that KFind or KLast positioned. Records come
 * back positive on an exact match, negated on the next key up, 0 on the end marker, and damage
 * ends in a numbered error.
 */
#include "engine/index.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/business_basic.h"
#include "engine/logical.h"
#include "engine/physical.h"
#include "test_support/engine_fixture.h"

namespace dv {
namespace {

using testing::Be;
using testing::BuildIndex;
using testing::DirEntry;
using testing::EndKey;
using testing::Entries;
using testing::ExpectError;
using testing::IndexHeader;
using testing::LinkEntry;
using testing::Node;

// The end marker for 4-byte keys; its record pointer of -1 reads back as record 0.
const std::string kEnd4 = EndKey(4);

// Two levels, keys of 4 bytes: leaves 1 (AAAA BBBB CCCC) and 2 (DDDD EEEE end), root 3.
std::string TwoLevelIndex() {
    // Block 0 is the header: entry size 8 (a 4-byte key and a 4-byte pointer) and root node 3,
    // which lands in header bytes 8-9; nodes 1, 2 and 3 follow in 512-byte blocks.
    std::string bytes = IndexHeader(8, 3, 3);
    // Leaf 1's first argument is its next-leaf field, 2; the last leaf carries 65535 there
    // instead.
    bytes += Node(2, {{"AAAA", 11}, {"BBBB", 12}, {"CCCC", 13}});
    bytes += Node(65535, {{"DDDD", 14}, {"EEEE", 15}, {kEnd4, -1}});
    // The root, written out byte by byte: two entries, inner, CCCC -> 1, all 0xFF -> 2.
    std::string root(512, '\0');
    // Bytes 0-1 hold the count 2 and bytes 2-3 the next-leaf field 0 of an inner node; two 8-byte
    // entries follow, each a key and a big-endian record or node pointer.
    const unsigned char r[] = {0, 2, 0,    0,    'C',  'C',  'C', 'C', 0, 0,
                               0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0,   0,   0, 2};
    // root already holds 512 zero bytes, so only its first 20 bytes change and the rest of the
    // block stays zero.
    for (size_t k = 0; k < sizeof r; ++k) root[k] = static_cast<char>(r[k]);
    return bytes + root;
}

// Index keys of the big index: K000000000, K000000002, ... (even numbers), record i + 1.
std::string BigKey(int i) {
    // "K", nine digits and the closing NUL take 11 bytes; the largest number used, 2 * 4999 =
    // 9998, fits, and every key is 10 bytes, the key length the big indexes are built with.
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%09d", 2 * i);
    return buf;
}

// Keeps the links-file text that AddIndex builds up, plus a cursor, key and record that tests hand
// to the engine calls by reference.
class IndexTest : public testing::EngineFixture {
  protected:
    // Lays out an index as the logical file `name` at block 1 of its own container.
    void AddIndex(const std::string& name, const std::string& bytes, int32_t last_record) {
        // Each index is linked from ":D01:name" to its directory file; the lines collect in links_
        // and reach disk only when Start runs.
        links_ += LinkEntry(":D01:" + name, "D01:" + name + "D1");
        // The directory entry puts the index at block 1, type 'I', with the LastRecord that the
        // range checks test node numbers against.
        WriteShareFile("D01/" + name + "D1", DirEntry(name, 0, 1, 512, 'I', last_record));
        // A zero block comes first in the container, so the index's own header block lands at
        // block 1.
        WriteShareFile("D01/" + name + "DB", std::string(512, '\0') + bytes);
    }
    // Must follow every AddIndex: the links file is written once, from whatever links_ holds at
    // this point.
    void Start() {
        WriteMinimalDataSet();
        WriteShareFile("LINKSFILE", links_);
        StartEngine();
    }
    // A name that does not open fails the test, but its reference is still returned, so the
    // calling test goes on running.
    LogicalFileRef Open(const std::string& name) {
        auto file = iLogicalOpen(name);
        EXPECT_TRUE(file) << name;
        return file;
    }

    // 544 bytes: the header copy, walk state and path in bytes 0-31, then the current node from
    // byte 32.
    std::string cursor_ = std::string(544, '\0');
    std::string key_;
    int32_t record_ = 0;

  private:
    std::string links_;
};

// Keys compare by unsigned byte value, so 0xFF sorts above 'A'. A key that is a prefix of another
// sorts first. Equal keys, and two empty keys, give 0.
TEST(CompareKeysTest, UnsignedBytesThenLength) {
    EXPECT_LT(CompareKeys("AB", "ABC"), 0);
    EXPECT_GT(CompareKeys("\xFF", "A"), 0);
    EXPECT_EQ(CompareKeys("ABC", "ABC"), 0);
    EXPECT_EQ(CompareKeys("ABD", "ABC"), 1);
    EXPECT_EQ(CompareKeys("", ""), 0);
}

TEST_F(IndexTest, KFindPositionsTheCursorAsLaidOut) {
    AddIndex("TWOI", TwoLevelIndex(), 3);
    Start();
    const auto file = Open("TWOI");
    key_ = "BBBB";
    // With BBBB the search reads root 3, whose first key CCCC is at or above BBBB. It descends to
    // leaf 1 and stops on the leaf's second entry.
    iKFind(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 12);
    EXPECT_EQ(key_, "BBBB");
    ASSERT_EQ(cursor_.size(), 544u);
    // Header fields 1-5 as block 0 holds them; 11-16 the walk's own: no leaf marked, the next
    // mark at step 1, no leaf crossed.
    EXPECT_EQ(cursor_.substr(0, 10), IndexHeader(8, 3, 3).substr(0, 10));
    EXPECT_EQ(cursor_.substr(10, 6), Be(2, 0) + Be(2, 1) + Be(2, 0));
    EXPECT_EQ(cursor_[16], 2);                              // entry index
    EXPECT_EQ(cursor_[17], 2);                              // depth
    EXPECT_EQ(cursor_.substr(18, 4), Be(2, 3) + Be(2, 1));  // path: root 3, leaf 1
    // From byte 32 the cursor holds leaf 1 exactly as it is stored in the file.
    EXPECT_EQ(cursor_.substr(32), Node(2, {{"AAAA", 11}, {"BBBB", 12}, {"CCCC", 13}}));
    // The entry index and depth come from cursor bytes 16-17; the count 3 and next leaf 2 come
    // from the node copy.
    const NodeInfo info = GetNodeInfo(cursor_);
    EXPECT_EQ(info.index, 2);
    EXPECT_EQ(info.depth, 2);
    EXPECT_EQ(info.count, 3);
    EXPECT_EQ(info.next_leaf, 2);
    // Entries are numbered from 1, so entry 3 is the leaf's last key.
    EXPECT_EQ(GetNodeEntry(cursor_, 3).key, "CCCC");
    EXPECT_EQ(GetNodeEntry(cursor_, 3).pointer, 13);
    EXPECT_EQ(GetNodeHeader(cursor_)[4], 3);
}

TEST_F(IndexTest, KFindExactInexactAndPastTheLastKey) {
    AddIndex("TWOI", TwoLevelIndex(), 3);
    Start();
    const auto file = Open("TWOI");
    struct Case {
        std::string key;
        int32_t record;
        std::string key_after;
    } cases[] = {
        {"AAAA", 11, "AAAA"},
        {"A", -11, "AAAA"},  // fitted to A and three NULs, which sorts before AAAA
        {"CCCC", 13, "CCCC"},
        {"CCCD", -14, "DDDD"},   // crosses from leaf 1 into leaf 2
        {"CCCCZZ", 13, "CCCC"},  // cut to the key length
        {"EEEE", 15, "EEEE"},
        {"ZZZZ", 0, kEnd4},  // onto the end marker
        {kEnd4, 0, kEnd4},
    };
    // Each case starts from wherever the previous case left the cursor, so a result must not
    // depend on the cursor's old position.
    for (const Case& c : cases) {
        key_ = c.key;
        iKFind(file, cursor_, key_, record_);
        EXPECT_EQ(record_, c.record) << c.key;
        EXPECT_EQ(key_, c.key_after) << c.key;
    }
    // Searching again after the cases that land on the end marker shows that a cursor left on the
    // marker does not change the answer.
    key_ = "A";
    iKFind(file, cursor_, key_, record_);
    EXPECT_EQ(record_, -11);
    EXPECT_EQ(key_, "AAAA");
}

TEST_F(IndexTest, KeysAreFittedToTheKeyLength) {
    // The first key is stored with seven NULs, so "ABC", padded to 10 bytes, matches it exactly.
    Entries keys = {{std::string("ABC") + std::string(7, '\0'), 5}, {"ABCDEFGHIJ", 6}};
    AddIndex("TENI", BuildIndex(10, keys, 30, 30).bytes, 1);
    Start();
    key_ = "ABC";
    iKFind(Open("TENI"), cursor_, key_, record_);
    EXPECT_EQ(record_, 5);
    EXPECT_EQ(key_, std::string("ABC") + std::string(7, '\0'));
    std::string short_cursor;  // a cursor shorter than 544 is padded
    key_ = "ABCD";
    // "ABCD" padded with NULs sorts after ABC plus NULs and before ABCDEFGHIJ, so the search stops
    // inexactly on the second key and gives -6.
    iKFind(Open("TENI"), short_cursor, key_, record_);
    EXPECT_EQ(short_cursor.size(), 544u);
    EXPECT_EQ(record_, -6);
    // The key length reported is the 10 that BuildIndex was given.
    EXPECT_EQ(iKLength(Open("TENI")), 10);
}

TEST_F(IndexTest, KNextCrossesLeavesAndEndsOnTheMarker) {
    AddIndex("TWOI", TwoLevelIndex(), 3);
    Start();
    const auto file = Open("TWOI");
    key_ = "BBBB";
    iKFind(file, cursor_, key_, record_);
    iKNext(file, cursor_, key_, record_);
    EXPECT_EQ(key_, "CCCC");
    EXPECT_EQ(record_, 13);
    // Reads are counted from here, so only the leaf crossing is measured.
    ResetEngineReadStats();
    iKNext(file, cursor_, key_, record_);  // from the last entry of leaf 1
    EXPECT_EQ(key_, "DDDD");
    EXPECT_EQ(record_, 14);
    EXPECT_EQ(EngineReadStats().reads, 1u);      // one node read, nothing else
    EXPECT_EQ(cursor_.substr(20, 2), Be(2, 2));  // the leaf's path slot names the new leaf
    iKNext(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 15);
    iKNext(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 0);  // the end marker's -1 reads as 0
    EXPECT_EQ(key_, kEnd4);
    // A copy of the cursor taken on the end marker, to check that a KNext past the end changes
    // nothing.
    const std::string before = cursor_;
    key_ = "same";
    iKNext(file, cursor_, key_, record_);  // past the end: 0 again, nothing changes
    EXPECT_EQ(record_, 0);
    EXPECT_EQ(key_, "same");
    EXPECT_EQ(cursor_, before);
}

TEST_F(IndexTest, AnIndexOfTheEndMarkerAlone) {
    // Even with no entries BuildIndex writes the end marker, so the index is one leaf holding one
    // entry.
    AddIndex("NEWI", BuildIndex(4, {}, 30, 30).bytes, 1);
    Start();
    const auto file = Open("NEWI");
    key_ = "ABCD";
    iKFind(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
    EXPECT_EQ(key_, kEnd4);
    // The end marker is not counted.
    EXPECT_EQ(iKCount(file), 0);
    iKLast(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
    EXPECT_EQ(key_, kEnd4);
    // Nothing comes before the only entry, so KPrev reports 0.
    iKPrev(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
}

TEST_F(IndexTest, RootAboveLastRecordShowsTheRangeMessage) {
    std::string bytes = TwoLevelIndex();
    AddIndex("TWOI", bytes, 2);  // root 3 lies above LastRecord 2
    Start();
    key_ = "AAAA";
    // The record is set to 99 first, so the test can see KFind overwrite it with 0.
    record_ = 99;
    iKFind(Open("TWOI"), cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
    // A root outside the range is reported in a critical message box, not by a numbered error, and
    // the search ends with no record.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, "VODOD2");
    EXPECT_EQ(messages()[0].text,
              "Index is returning information out of Range.  File: TWOI LastRec:  2");
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::kCritical);
    EXPECT_EQ(cursor_[16], 0);  // entry index and depth are not written
    EXPECT_EQ(cursor_[17], 0);
    // KCount meets the same root and gives 0.
    EXPECT_EQ(iKCount(Open("TWOI")), 0);
}

TEST_F(IndexTest, AChildAboveLastRecordEndsTheSearchAsTheRootDoes) {
    // Root 3 leads to leaf 1 for keys up to BBBB and to node 9, past LastRecord 3, above.
    AddIndex("KIDI",
             IndexHeader(8, 3, 3) + Node(2, {{"AAAA", 1}, {"BBBB", 2}}) +
                 Node(65535, {{kEnd4, -1}}) + Node(0, {{"BBBB", 1}, {kEnd4, 9}}),
             3);
    Start();
    key_ = "AAAA";
    // A search for AAAA goes from root 3 into leaf 1 and never touches node 9, so no message
    // appears.
    iKFind(Open("KIDI"), cursor_, key_, record_);
    EXPECT_EQ(record_, 1);
    EXPECT_TRUE(messages().empty());
    key_ = "CCCC";
    record_ = 99;
    // A fresh cursor makes bytes 16 and 17 zero again, so the test can check that they stay zero.
    cursor_.assign(544, '\0');
    // CCCC is above BBBB, so the root sends the search to node 9, and the child's range check
    // fires.
    iKFind(Open("KIDI"), cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "Index is returning information out of Range.  File: KIDI LastRec:  3");
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::kCritical);
    EXPECT_EQ(cursor_[16], 0);  // entry index and depth are not written
    EXPECT_EQ(cursor_[17], 0);
}

TEST_F(IndexTest, RunningOffALeafChainWithoutAnEndMarker) {
    // Node 1 is the root and also the last leaf (65535), but its entries stop at BBBB with no end
    // marker.
    std::string bytes = IndexHeader(8, 1, 1) + Node(65535, {{"AAAA", 1}, {"BBBB", 2}});
    AddIndex("NOEND", bytes, 1);
    Start();
    // Every key sorts at or below the end marker: a search that runs off the last leaf has
    // lost it, and says so instead of reading as "nothing found".
    key_ = "CCCC";
    ExpectError([&] { iKFind(Open("NOEND"), cursor_, key_, record_); }, 1013, "KFind",
                "Damaged index file NOEND: the last leaf 1 does not end with the end marker");
}

TEST_F(IndexTest, ThreeLevelsWithThousandsOfKeys) {
    // 5,000 keys plus the end marker at 30 entries a leaf make 167 leaves; those fit in 6 inner
    // nodes under one root, giving the three levels asserted below.
    constexpr int kKeys = 5000;
    Entries entries;
    for (int i = 0; i < kKeys; ++i) entries.emplace_back(BigKey(i), i + 1);
    const sample::BuiltIndex built = BuildIndex(10, entries, 30, 30);
    ASSERT_EQ(built.layout.depth, 3);
    AddIndex("BIGI", built.bytes, built.layout.last_record);
    Start();
    const auto file = Open("BIGI");

    // An empty key is padded to ten NULs, which sorts below K000000000, so KFind lands inexactly
    // on the first key with -1.
    key_.clear();
    ResetEngineReadStats();
    iKFind(file, cursor_, key_, record_);
    EXPECT_EQ(EngineReadStats().reads, 4u);  // block 0 and one node per level
    EXPECT_EQ(record_, -1);
    int seen = 0;
    // n starts at 1, the first record made positive, and the loop ends when KNext reports 0 on the
    // end marker.
    for (int32_t n = -record_; n > 0; iKNext(file, cursor_, key_, n)) {
        ASSERT_LT(seen, kKeys);
        ASSERT_EQ(key_, BigKey(seen));
        ASSERT_EQ(n, seen + 1);
        ++seen;
    }
    EXPECT_EQ(seen, kKeys);
    EXPECT_EQ(key_, EndKey(10));
    // The walk adds one read for each leaf boundary it crosses, one fewer than the number of
    // leaves, on top of the four reads from KFind.
    EXPECT_EQ(EngineReadStats().reads, 4u + static_cast<uint64_t>(built.layout.leaves.size() - 1));

    EXPECT_EQ(iKCount(file), kKeys);
    EXPECT_EQ(iKLength(file), 10);

    iKLast(file, cursor_, key_, record_);
    EXPECT_EQ(key_, BigKey(kKeys - 1));
    EXPECT_EQ(record_, kKeys);
    int back = kKeys - 1;
    // The loop ends when KPrev reports 0 before the first key; back must then be 0, so each key
    // was visited once, in reverse.
    while (true) {
        iKPrev(file, cursor_, key_, record_);
        if (record_ == 0) break;
        --back;
        ASSERT_GE(back, 0);
        ASSERT_EQ(key_, BigKey(back));
        ASSERT_EQ(record_, back + 1);
    }
    EXPECT_EQ(back, 0);

    key_ = "K000004001";  // between K000004000 and K000004002
    iKFind(file, cursor_, key_, record_);
    // The key found, K000004002, is BigKey(2001) with record 2002, negated because the match is
    // inexact.
    EXPECT_EQ(record_, -2002);
    EXPECT_EQ(key_, BigKey(2001));
    // KPrev and KNext move from the entry the inexact search landed on, not from the key that was
    // sought.
    iKPrev(file, cursor_, key_, record_);
    EXPECT_EQ(key_, BigKey(2000));
    iKNext(file, cursor_, key_, record_);
    EXPECT_EQ(key_, BigKey(2001));
}

// Keys of 12 bytes that differ only past their eighth byte, and keys of a single byte.
TEST_F(IndexTest, KFindOrdersKeysByEveryByte) {
    Entries long_keys;
    for (int i = 0; i < 200; i += 2) {
        char buf[16];
        // "%04d" makes every key exactly 12 bytes, the key length passed to BuildIndex.
        std::snprintf(buf, sizeof buf, "SAMEHEAD%04d", i);
        long_keys.emplace_back(buf, i + 1);
    }
    const sample::BuiltIndex long_index = BuildIndex(12, long_keys, 30, 30);
    AddIndex("LONGI", long_index.bytes, long_index.layout.last_record);
    Entries bytes;
    // Single-byte keys 1, 3, ..., 249 whose records equal their byte, so the bytes above 127 test
    // unsigned order.
    for (int i = 1; i < 250; i += 2) bytes.emplace_back(std::string(1, static_cast<char>(i)), i);
    const sample::BuiltIndex byte_index = BuildIndex(1, bytes, 30, 30);
    AddIndex("BYTEI", byte_index.bytes, byte_index.layout.last_record);
    Start();
    for (int i = 0; i < 200; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "SAMEHEAD%04d", i);
        key_ = buf;
        iKFind(Open("LONGI"), cursor_, key_, record_);
        const int found = i % 2 == 0 ? i : i + 1;  // the key itself, or the next one up
        std::snprintf(buf, sizeof buf, "SAMEHEAD%04d", found);
        // For i = 199 the next even key would be 200, which does not exist, so the search ends on
        // the 12-byte end marker.
        ASSERT_EQ(key_, found < 200 ? std::string(buf) : EndKey(12)) << i;
        ASSERT_EQ(record_, found >= 200 ? 0 : (i % 2 == 0 ? found + 1 : -(found + 1))) << i;
    }
    for (int i = 0; i < 256; ++i) {
        key_ = std::string(1, static_cast<char>(i));
        iKFind(Open("BYTEI"), cursor_, key_, record_);
        // Byte 0 lands on key 1 and gives -1; bytes 250 to 255 lie above key 249 and reach the end
        // marker, giving 0.
        const int found = i % 2 == 1 ? i : i + 1;
        ASSERT_EQ(record_, found >= 250 ? 0 : (i % 2 == 1 ? found : -found)) << i;
    }
}

TEST_F(IndexTest, KLastFindsTheLastKeyWhenTheLastLeafHoldsOnlyTheMarker) {
    std::string bytes = IndexHeader(8, 3, 3);
    bytes += Node(2, {{"AAAA", 1}, {"BBBB", 2}});
    bytes += Node(65535, {{kEnd4, -1}});
    // The root sends keys up to BBBB to leaf 1 and everything else to leaf 2, which holds only the
    // marker.
    bytes += Node(0, {{"BBBB", 1}, {kEnd4, 2}});
    AddIndex("LASTI", bytes, 3);
    Start();
    const auto file = Open("LASTI");
    // From the marker-only last leaf, KLast has to step back to leaf 1's last key.
    iKLast(file, cursor_, key_, record_);
    EXPECT_EQ(key_, "BBBB");
    EXPECT_EQ(record_, 2);
    iKPrev(file, cursor_, key_, record_);
    EXPECT_EQ(key_, "AAAA");
    iKPrev(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
    EXPECT_EQ(iKCount(file), 2);
}

TEST_F(IndexTest, KPrevAtTheFirstKeyLeavesTheCursor) {
    AddIndex("TWOI", TwoLevelIndex(), 3);
    Start();
    const auto file = Open("TWOI");
    key_ = "DDDD";
    iKFind(file, cursor_, key_, record_);
    iKPrev(file, cursor_, key_, record_);  // climbs to the root and down into leaf 1
    EXPECT_EQ(key_, "CCCC");
    EXPECT_EQ(record_, 13);
    // Bytes 20-21 are the leaf's path slot, after the root's slot at 18-19; a 1 there shows KPrev
    // moved back into leaf 1.
    EXPECT_EQ(cursor_.substr(20, 2), Be(2, 1));
    key_ = "AAAA";
    iKFind(file, cursor_, key_, record_);
    const std::string before = cursor_;
    iKPrev(file, cursor_, key_, record_);
    EXPECT_EQ(record_, 0);
    // A KPrev that finds nothing before the first key leaves the cursor exactly as it was.
    EXPECT_EQ(cursor_, before);
}

// A damaged index ends the call with a numbered error that names the file.
struct DamageCase {
    // The label shown by SCOPED_TRACE when a case fails.
    const char* what;
    std::string bytes;
    // Written to the directory entry; node numbers above it fail the range check.
    int32_t last_record;
    const char* member;  // KFind, KNext, KPrev, KLast or KCount
    std::string key;
    // The expected error number; description must contain "DMG", which the test replaces with the
    // case's own file name.
    int32_t number;
    std::string description;
};

std::vector<DamageCase> DamageCases() {
    std::vector<DamageCase> cases;
    // Entry size 8 with root 3. leaf1 names leaf 2 as next, and root sends keys up to BBBB to leaf
    // 1 and the rest to node 2.
    const std::string h3 = IndexHeader(8, 3, 3);
    const std::string leaf1 = Node(2, {{"AAAA", 1}, {"BBBB", 2}});
    const std::string root = Node(0, {{"BBBB", 1}, {kEnd4, 2}});
    // Node 2 names leaf 1 as its next, closing the chain 1 → 2 → 1. ZZZZ goes to node 2, passes
    // CCCC, and follows the chain back round to node 2.
    cases.push_back({"leaf chain back to the first leaf",
                     h3 + leaf1 + Node(1, {{"CCCC", 3}}) + root, 3, "KFind", "ZZZZ", 1001,
                     "Damaged index file DMG: the leaf chain comes back to node 2"});
    // KCount walks the chain from leaf 1, so the cycle is reported at node 1.
    cases.push_back({"KCount over the same cycle", h3 + leaf1 + Node(1, {{"CCCC", 3}}) + root, 3,
                     "KCount", "", 1001,
                     "Damaged index file DMG: the leaf chain comes back to node 1"});
    // Leaf 1's own next field is 1, so its first KNext step lands back on it.
    cases.push_back({"a leaf that names itself next",
                     h3 + Node(1, {{"AAAA", 1}}) + Node(65535, {{kEnd4, -1}}) +
                         Node(0, {{"AAAA", 1}, {kEnd4, 2}}),
                     3, "KNext", "AAAA", 1001,
                     "Damaged index file DMG: the leaf chain comes back to node 1"});
    // From BBBB, the first KNext reaches CCCC in node 2, and the next steps lead back to AAAA in
    // node 1, below CCCC, which the order check reports.
    cases.push_back({"KNext over a two-leaf cycle", h3 + leaf1 + Node(1, {{"CCCC", 3}}) + root, 3,
                     "KNext3", "BBBB", 1001,
                     "Damaged index file DMG: the leaf chain goes back in key order at node 1"});
    // Both leaves hold only BBBB, so every step passes the order check; only the later-step cycle
    // check can stop the walk within the 20 calls allowed.
    cases.push_back(
        {"a two-leaf cycle of equal keys",
         h3 + Node(2, {{"BBBB", 1}}) + Node(1, {{"BBBB", 2}}) + Node(0, {{"BBBB", 1}, {kEnd4, 2}}),
         3, "KNextMany", "BBBB", 1001,
         "Damaged index file DMG: the leaf chain comes back to node 1 on a later step"});
    // LastRecord past 65,535: the leaf count must not wrap in the cursor's 16-bit field.
    cases.push_back(
        {"a two-leaf cycle of equal keys in an index of 70,000 nodes",
         h3 + Node(2, {{"BBBB", 1}}) + Node(1, {{"BBBB", 2}}) + Node(0, {{"BBBB", 1}, {kEnd4, 2}}),
         70000, "KNextLoop", "BBBB", 1001,
         "Damaged index file DMG: the leaf chain comes back to node 1 on a later step"});
    // 64 entries of 8 bytes need 512 bytes, but only 508 follow the node's 4-byte count and
    // next-leaf fields.
    cases.push_back(
        {"a count past the node",
         h3 + Node(2, {{"AAAA", 1}}).replace(0, 2, Be(2, 64)) + Node(65535, {{kEnd4, -1}}) + root,
         3, "KFind", "AAAA", 1004,
         "Damaged index file DMG: node 1 holds 64 entries of 8 bytes, more than a "
         "node holds"});
    // KLast follows the root's last entry down to node 9, above LastRecord 3.
    cases.push_back({"KLast to a child above LastRecord",
                     h3 + leaf1 + Node(65535, {{kEnd4, -1}}) + Node(0, {{"BBBB", 1}, {kEnd4, 9}}),
                     3, "KLast", "", 1002,
                     "Damaged index file DMG: node 9 lies outside nodes 1 to 3"});
    // Leaf 1's next field, 7, lies above LastRecord 3.
    cases.push_back({"a next leaf above LastRecord",
                     h3 + Node(7, {{"AAAA", 1}}) + Node(65535, {{kEnd4, -1}}) +
                         Node(0, {{"AAAA", 1}, {kEnd4, 2}}),
                     3, "KNext", "AAAA", 1002,
                     "Damaged index file DMG: node 7 lies outside nodes 1 to 3"});
    // Nodes are numbered from 1, so a root of 0 fails the same range check.
    cases.push_back({"a root of 0", IndexHeader(8, 3, 0) + leaf1, 3, "KFind", "AAAA", 1002,
                     "Damaged index file DMG: node 0 lies outside nodes 1 to 3"});
    // Leaf 1 holds only AAAA, so AAAB runs past it and follows its next field to node 3, which is
    // the root.
    cases.push_back(
        {"a leaf chain into an inner node",
         h3 + Node(3, {{"AAAA", 1}}) + Node(65535, {{kEnd4, -1}}) + root, 3, "KFind", "AAAB", 1002,
         "Damaged index file DMG: the leaf chain leads to node 3, which is not a leaf"});
    // The root's highest key is BBBB, so CCCC has no child to descend into.
    cases.push_back({"an inner node without the highest key",
                     h3 + leaf1 + Node(65535, {{kEnd4, -1}}) + Node(0, {{"BBBB", 1}}), 3, "KFind",
                     "CCCC", 1007,
                     "Damaged index file DMG: node 3 holds no key at or above the one sought"});
    {
        // Eight inner levels, each one entry leading to the next node.
        std::string deep = IndexHeader(8, 9, 1);
        // Node n points to n + 1, so nodes 1 to 8 are inner nodes over leaf 9: a path of nine
        // nodes, more than the seven 2-byte slots between cursor byte 18 and the node copy at byte
        // 32.
        for (int n = 1; n <= 8; ++n) deep += Node(0, {{kEnd4, n + 1}});
        deep += Node(65535, {{kEnd4, -1}});
        cases.push_back({"deeper than seven levels", deep, 9, "KFind", "AAAA", 1003,
                         "Damaged index file DMG: the path is deeper than 7 levels"});
        cases.push_back({"KLast deeper than seven levels", deep, 9, "KLast", "", 1003,
                         "Damaged index file DMG: the path is deeper than 7 levels"});
    }
    // The bounds match one key byte beside a 4-byte pointer at the low end, and the 508 bytes a
    // node has for entries at the high end.
    cases.push_back({"an entry size of 4", IndexHeader(4, 3, 3) + leaf1, 3, "KFind", "A", 1006,
                     "Damaged index file DMG: entry size 4 lies outside 5 to 508"});
    cases.push_back({"an entry size of 509", IndexHeader(509, 3, 3) + leaf1, 3, "KLast", "", 1006,
                     "Damaged index file DMG: entry size 509 lies outside 5 to 508"});
    // KPrev from CCCC, the first entry of leaf 2, must climb to root 3 to find the leaf before it.
    cases.push_back(
        {"a parent without the child's entry",
         h3 + leaf1 + Node(65535, {{"CCCC", 3}, {kEnd4, -1}}) + Node(0, {{"BBBB", 1}, {"CCCC", 2}}),
         3, "KPrev", "CCCC", 1005,
         "Damaged index file DMG: node 3 holds no entry for its child 2"});
    // Damage that would otherwise read as valid figures.
    const std::string h1 = IndexHeader(8, 1, 1);
    // An inexact match negates the pointer, and INT32_MIN has no positive counterpart in 32 bits.
    cases.push_back({"a record pointer of the smallest integer, inexact match",
                     h1 + Node(65535, {{"AAAA", INT32_MIN}, {kEnd4, -1}}), 1, "KFind", "A", 1009,
                     "Damaged index file DMG: entry 1 of leaf 1 points to record -2147483648"});
    // KNext from AAAA steps onto BBBB, whose pointer -5 is neither a record nor the marker's -1.
    cases.push_back({"a record pointer of -5 reached by KNext",
                     h1 + Node(65535, {{"AAAA", 1}, {"BBBB", -5}, {kEnd4, -1}}), 1, "KNext", "AAAA",
                     1009, "Damaged index file DMG: entry 2 of leaf 1 points to record -5"});
    // KLast lands on AAAA, the last key before the marker, and meets its -2.
    cases.push_back({"a record pointer of -2 found by KLast",
                     h1 + Node(65535, {{"AAAA", -2}, {kEnd4, -1}}), 1, "KLast", "", 1009,
                     "Damaged index file DMG: entry 1 of leaf 1 points to record -2"});
    // Keys out of order anywhere in a node read for a search or a walk, before or after the
    // entry the search stops at: a search for CCCC, moved behind DDDD, would stop at DDDD.
    {
        // DDDD sits before CCCC, so the order first breaks at entry 4.
        const std::string swapped =
            h1 + Node(65535, {{"AAAA", 1}, {"BBBB", 2}, {"DDDD", 4}, {"CCCC", 3}, {kEnd4, -1}});
        const std::string text =
            "Damaged index file DMG: the keys go back in key order at node 1, entry 4";
        // The search for BBBB stops at entry 2, before the swap, yet the whole node is checked.
        cases.push_back({"keys swapped in a leaf, KFind of a key before them", swapped, 1, "KFind",
                         "BBBB", 1010, text});
        cases.push_back({"keys swapped in a leaf, KFind of the key moved after them", swapped, 1,
                         "KFind", "CCCC", 1010, text});
    }
    {
        // Leaf 2's keys are swapped; the search ends in leaf 1, KNext moves onto leaf 2.
        const std::string bytes =
            h3 + leaf1 + Node(65535, {{"DDDD", 4}, {"CCCC", 3}, {kEnd4, -1}}) + root;
        const std::string text =
            "Damaged index file DMG: the keys go back in key order at node 2, entry 2";
        cases.push_back(
            {"keys swapped in the leaf KNext moves onto", bytes, 3, "KNext", "BBBB", 1010, text});
        // KCount reaches leaf 2 through the chain and checks its keys as it counts.
        cases.push_back(
            {"keys swapped in a leaf KCount counts", bytes, 3, "KCount", "", 1010, text});
    }
    {
        // The root's first two entries swapped: a search for AAAA would descend into leaf 2.
        const std::string bytes = IndexHeader(8, 4, 4) + Node(2, {{"AAAA", 1}, {"BBBB", 2}}) +
                                  Node(3, {{"CCCC", 3}, {"DDDD", 4}}) +
                                  Node(65535, {{"EEEE", 5}, {kEnd4, -1}}) +
                                  Node(0, {{"DDDD", 2}, {"BBBB", 1}, {kEnd4, 3}});
        const std::string text =
            "Damaged index file DMG: the keys go back in key order at node 4, entry 2";
        // AAAA is at or below the root's first key DDDD, so without the check the search would go
        // into leaf 2.
        cases.push_back(
            {"keys swapped in an inner node, by KFind", bytes, 4, "KFind", "AAAA", 1010, text});
        // KLast reads the same root on its way to the last leaf.
        cases.push_back(
            {"keys swapped in an inner node, by KLast", bytes, 4, "KLast", "", 1010, text});
    }
    // DDDD is above both keys, so the scan reads the whole leaf on its way to the marker.
    cases.push_back({"keys that go back inside a leaf, by KFind's scan",
                     h1 + Node(65535, {{"CCCC", 1}, {"AAAA", 2}, {kEnd4, -1}}), 1, "KFind", "DDDD",
                     1010,
                     "Damaged index file DMG: the keys go back in key order at node 1, entry 2"});
    {
        // Entry size 16 is a 12-byte key plus a 4-byte pointer; the two keys differ only in bytes
        // 9-12, so the order check must compare every byte.
        const std::string bytes =
            IndexHeader(16, 1, 1) +
            Node(65535, {{"SAMEHEADBBBB", 1}, {"SAMEHEADAAAA", 2}, {EndKey(12), -1}});
        const std::string text =
            "Damaged index file DMG: the keys go back in key order at node 1, entry 2";
        cases.push_back({"long keys that go back only past their eighth byte, by KFind's scan",
                         bytes, 1, "KFind", "SAMEHEADCCCC", 1010, text});
        cases.push_back({"the same, a search that stops before them", bytes, 1, "KFind",
                         "SAMEHEADAAAA", 1010, text});
    }
    // Record 0 is the end marker's alone, and the last leaf must end with it.
    cases.push_back({"a record pointer of 0 on a key, found by KFind",
                     h1 + Node(65535, {{"AAAA", 1}, {"BBBB", 0}, {kEnd4, -1}}), 1, "KFind", "BBBB",
                     1012,
                     "Damaged index file DMG: entry 2 of leaf 1 points to record 0 but is not the "
                     "end marker"});
    // A pointer of -1 reads as record 0, the marker's, so on BBBB it counts as a record-0 key.
    cases.push_back({"a record pointer of -1 on a key, reached by KNext",
                     h1 + Node(65535, {{"AAAA", 1}, {"BBBB", -1}, {kEnd4, -1}}), 1, "KNext", "AAAA",
                     1012,
                     "Damaged index file DMG: entry 2 of leaf 1 points to record 0 but is not the "
                     "end marker"});
    // KPrev from BBBB steps back onto entry 1 and meets its 0.
    cases.push_back({"a record pointer of 0 reached by KPrev",
                     h1 + Node(65535, {{"AAAA", 0}, {"BBBB", 2}, {kEnd4, -1}}), 1, "KPrev", "BBBB",
                     1012,
                     "Damaged index file DMG: entry 1 of leaf 1 points to record 0 but is not the "
                     "end marker"});
    // Leaf 1 ends with a marker even though its next field names leaf 2; KNext from AAAA steps
    // onto it.
    cases.push_back({"an end marker ending a leaf that is not the last",
                     h3 + Node(2, {{"AAAA", 1}, {kEnd4, -1}}) +
                         Node(65535, {{"BBBB", 2}, {kEnd4, -1}}) +
                         Node(0, {{kEnd4, 1}, {kEnd4, 2}}),
                     3, "KNext", "AAAA", 1012,
                     "Damaged index file DMG: entry 2 of leaf 1 points to record 0 but is not the "
                     "end marker"});
    {
        // The only leaf is marked last with 65535 but stops at BBBB.
        const std::string no_end = h1 + Node(65535, {{"AAAA", 1}, {"BBBB", 2}});
        const std::string text =
            "Damaged index file DMG: the last leaf 1 does not end with the end marker";
        cases.push_back(
            {"no end marker, KFind past the last key", no_end, 1, "KFind", "CCCC", 1013, text});
        cases.push_back(
            {"no end marker, KNext past the last key", no_end, 1, "KNext", "BBBB", 1013, text});
        cases.push_back({"no end marker, KLast", no_end, 1, "KLast", "", 1013, text});
        // A last leaf with no entries has no end marker either.
        cases.push_back(
            {"an empty last leaf", h1 + Node(65535, {}), 1, "KFind", "AAAA", 1013, text});
    }
    {
        // Leaves 1-3 under root 4; leaf 2 lost its entries.
        const std::string bytes = IndexHeader(8, 4, 4) + Node(2, {{"AAAA", 1}}) + Node(3, {}) +
                                  Node(65535, {{"CCCC", 3}, {kEnd4, -1}}) +
                                  Node(0, {{"AAAA", 1}, {"BBBB", 2}, {kEnd4, 3}});
        const std::string text =
            "Damaged index file DMG: leaf 2 holds no entries but is not the last";
        // The root sends BBBB to leaf 2, and KNext from AAAA crosses into it; either way the empty
        // leaf is met mid-chain.
        cases.push_back(
            {"an empty leaf inside the chain, by KNext", bytes, 4, "KNext", "AAAA", 1011, text});
        cases.push_back(
            {"an empty leaf inside the chain, by KFind", bytes, 4, "KFind", "BBBB", 1011, text});
        cases.push_back(
            {"an empty leaf inside the chain, by KCount", bytes, 4, "KCount", "", 1011, text});
    }
    return cases;
}

TEST_F(IndexTest, DamagedIndexesEndWithANumberedError) {
    const std::vector<DamageCase> cases = DamageCases();
    // Each case gets its own file, DMG0, DMG1, ..., so every case can be added before the single
    // Start.
    for (size_t k = 0; k < cases.size(); ++k)
        AddIndex("DMG" + std::to_string(k), cases[k].bytes, cases[k].last_record);
    Start();
    for (size_t k = 0; k < cases.size(); ++k) {
        const DamageCase& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::string name = "DMG" + std::to_string(k);
        // The file's name in the description is the name it was opened under.
        std::string description = c.description;
        description.replace(description.find("DMG"), 3, name);
        const auto file = Open(name);
        // A fresh cursor, key and record for each case, so no case inherits another's position.
        std::string cursor(544, '\0');
        std::string key = c.key;
        int32_t record = 0;
        const std::string member = c.member;
        // Every branch but KCount and KLast positions the cursor with KFind first, since KNext and
        // KPrev refuse a cursor that KFind or KLast did not position.
        auto run = [&] {
            if (member == "KFind") {
                iKFind(file, cursor, key, record);
            } else if (member == "KCount") {
                iKCount(file);
            } else if (member == "KLast") {
                iKLast(file, cursor, key, record);
            } else if (member == "KNext") {
                iKFind(file, cursor, key, record);
                iKNext(file, cursor, key, record);
            } else if (member == "KNext3") {
                iKFind(file, cursor, key, record);
                for (int i = 0; i < 3; ++i) iKNext(file, cursor, key, record);
            } else if (member == "KNextLoop") {
                iKFind(file, cursor, key, record);
                // The cap only bounds the test's own loop; a record of 0 ends it early once the
                // end marker is reached.
                for (int i = 0; i < 200000 && record != 0; ++i) iKNext(file, cursor, key, record);
            } else if (member == "KNextMany") {
                iKFind(file, cursor, key, record);
                for (int i = 0; i < 20 && record != 0; ++i) iKNext(file, cursor, key, record);
            } else {
                iKFind(file, cursor, key, record);
                iKPrev(file, cursor, key, record);
            }
        };
        // rfind at position 0 is a prefix test, so KNext3, KNextLoop and KNextMany all expect the
        // error to come from KNext.
        const char* source = member.rfind("KNext", 0) == 0 ? "KNext" : c.member;
        ExpectError(run, c.number, source, description);
    }
}

// A loop of leaves whose keys are equal passes every order check, one KNext at a time: it ends
// with 1001 after a handful of steps, whatever LastRecord claims, and no walk crosses more leaves
// than the index file holds nodes.
TEST_F(IndexTest, ALoopOfLeavesEndsAfterAHandfulOfSteps) {
    const std::string h = IndexHeader(8, 3, 0);  // the root's number is written per case
    const auto with_root = [&](int32_t root, const std::string& nodes) {
        std::string bytes = h + nodes;
        // Header bytes 8-9 hold the root node number, big-endian.
        bytes.replace(8, 2, Be(2, root));
        return bytes;
    };
    // Node 5 sends keys up to BBBB to leaf 1 and the rest to node 4.
    const std::string root5 = Node(0, {{"BBBB", 1}, {kEnd4, 4}});
    // Each case: the file, its LastRecord, the most KNext calls allowed before 1001, and the
    // expected text after the file name.
    const struct {
        const char* what;
        std::string bytes;
        int32_t last_record;
        int max_calls;  // KNext calls before the error, at most
        std::string description;
    } cases[] = {
        {"two leaves, LastRecord 70,000",
         with_root(3, Node(2, {{"BBBB", 1}}) + Node(1, {{"BBBB", 2}}) +
                          Node(0, {{"BBBB", 1}, {kEnd4, 2}})),
         70000, 4, "the leaf chain comes back to node 1 on a later step"},
        // Ten blocks of zeros after the root: the file holds more nodes than the walk crosses.
        {"a lead-in of one leaf, then a loop of three, LastRecord 2,147,483,647",
         with_root(5, Node(2, {{"BBBB", 1}}) + Node(3, {{"BBBB", 2}}) + Node(4, {{"BBBB", 3}}) +
                          Node(2, {{"BBBB", 4}}) + root5 + std::string(10 * 512, '\0')),
         INT32_MAX, 8, "the leaf chain comes back to node 2 on a later step"},
        {"four leaves round a file of five nodes",
         with_root(5, Node(2, {{"BBBB", 1}}) + Node(3, {{"BBBB", 2}}) + Node(4, {{"BBBB", 3}}) +
                          Node(1, {{"BBBB", 4}}) + root5),
         70000, 6, "the walk has crossed more leaves than the index file holds nodes (5)"},
    };
    for (size_t k = 0; k < std::size(cases); ++k)
        AddIndex("LOOP" + std::to_string(k), cases[k].bytes, cases[k].last_record);
    Start();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::string name = "LOOP" + std::to_string(k);
        const auto file = Open(name);
        std::string cursor(544, '\0');
        std::string key = "BBBB";
        int32_t record = 0;
        // KFind first lands on BBBB in leaf 1, giving a positioned cursor for the walk.
        iKFind(file, cursor, key, record);
        int calls = 0;
        ExpectError(
            [&] {
                // None of these files has an end marker the walk can reach, so the 100,000 cap is
                // what would end the loop if no error came.
                for (; calls < 100000 && record != 0; ++calls) iKNext(file, cursor, key, record);
            },
            1001, "KNext", "Damaged index file " + name + ": " + c.description);
        // calls counts the KNext calls that finished before the error.
        EXPECT_LT(calls, c.max_calls);
    }
}

TEST_F(IndexTest, ACursorThatKFindDidNotPositionIsRefused) {
    AddIndex("TWOI", TwoLevelIndex(), 3);
    Start();
    const auto file = Open("TWOI");
    const std::string text = "Index file TWOI: the cursor was not positioned by KFind or KLast";
    // All zeros, so the entry index and depth are both 0, as in a cursor no search has touched.
    std::string fresh(544, '\0');
    ExpectError([&] { iKNext(file, fresh, key_, record_); }, 1008, "KNext", text);
    // 100 bytes is too short to hold the header, the path and a node.
    std::string shorter(100, '\0');
    ExpectError([&] { iKNext(file, shorter, key_, record_); }, 1008, "KNext", text);
    ExpectError([&] { iKPrev(file, fresh, key_, record_); }, 1008, "KPrev", text);
    // An entry index past the node's count.
    key_ = "AAAA";
    iKFind(file, cursor_, key_, record_);
    // Leaf 1 holds 3 entries, so entry index 9 is past its count.
    cursor_[16] = 9;
    ExpectError([&] { iKNext(file, cursor_, key_, record_); }, 1008, "KNext", text);
}

TEST_F(IndexTest, KPrevAfterKNextCrossedIntoAnotherParentEndsWithAnError) {
    // Three levels: leaves 1-4 of two keys; inner 5 over leaves 1-2, inner 6 over 3-4; root 7.
    Entries entries;
    for (int i = 0; i < 7; ++i) entries.emplace_back(BigKey(i), i + 1);
    const sample::BuiltIndex built = BuildIndex(10, entries, 2, 2);
    ASSERT_EQ(built.layout.depth, 3);
    AddIndex("BIGI", built.bytes, built.layout.last_record);
    Start();
    const auto file = Open("BIGI");
    // BigKey(3) is the fourth key, the second and last entry of leaf 2.
    key_ = BigKey(3);  // the last key of leaf 2, under inner node 5
    iKFind(file, cursor_, key_, record_);
    // Crossing leaves, KNext rewrites only the leaf's path slot, so the path still names node 5 as
    // the parent.
    iKNext(file, cursor_, key_, record_);  // into leaf 3, under inner node 6
    EXPECT_EQ(key_, BigKey(4));
    const std::string before = cursor_;
    // The path still names node 5 as the parent, which holds no entry for leaf 3.
    ExpectError([&] { iKPrev(file, cursor_, key_, record_); }, 1005, "KPrev",
                "Damaged index file BIGI: node 5 holds no entry for its child 3");
    // The failed KPrev leaves the cursor exactly as it was.
    EXPECT_EQ(cursor_, before);
}

}  // namespace
}  // namespace dv
