/*
 * Tests the keyed collection the three tables are built on, and two of the tables that use it. It
 * covers order, case-blind keys, the error numbers and texts raised, how Find's memory of recent
 * keys behaves across removals, how LINKSFILE bytes are cut into entries, and what dropping the
 * open-file table does to a file a caller still holds. The last test starts the engine from the
 * fixture against a share it writes.
 */
#include "engine/tables.h"

#include <gtest/gtest.h>

#include "engine/business_basic.h"
#include "engine/physical.h"
#include "test_support/engine_fixture.h"

namespace dv {
namespace {

using testing::ExpectError;
using testing::LinkEntry;

TEST(KeyedCollectionTest, OrderKeysAndErrors) {
    cLogicalFiles table;
    table.Add("A", "L", nullptr, 0, 0, 10, 1, "PartL");
    // The keyless item still takes position 2 in insertion order; it just cannot be reached by any
    // key.
    table.Add("B", "L", nullptr, 0, 0, 10, 1, "");
    table.Add("C", "L", nullptr, 0, 0, 10, 1, "LINEL");
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Item(1)->FileName, "A");
    EXPECT_EQ(table.Item(2)->FileName, "B");
    EXPECT_EQ(table.Item("PARTL")->FileName, "A");  // keys ignore letter case
    EXPECT_EQ(table.Item("linel")->FileName, "C");
    EXPECT_EQ(table.Find("nope"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);  // a keyless item is found by no key
    ExpectError([&] { table.Item("nope"); }, 5, "cLogicalFiles",
                "Invalid procedure call or argument");
    // Positions run from 1 to Count, so with three items both 0 and 4 are out of range.
    ExpectError([&] { table.Item(0); }, 9, "cLogicalFiles", "Subscript out of range");
    ExpectError([&] { table.Item(4); }, 9, "cLogicalFiles", "Subscript out of range");
    ExpectError([&] { table.Add("D", "L", nullptr, 0, 0, 10, 1, "partl"); }, 457, "cLogicalFiles",
                "This key is already associated with an element of this collection");
    EXPECT_EQ(table.Count(), 3);  // the failed Add stored nothing

    // Find remembers the keys it answered, and Add does not clear that memory. Only the removal
    // does, or the Find after the re-add would still return A instead of D.
    EXPECT_EQ(table.Find("PartL")->FileName, "A");  // found, and remembered: it is
    table.Remove("PARTL");                          // forgotten with the item
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Item(1)->FileName, "B");
    EXPECT_EQ(table.Find("PartL"), nullptr);
    table.Add("D", "L", nullptr, 0, 0, 10, 1, "partl");  // the key is free again
    EXPECT_EQ(table.Find("PartL")->FileName, "D");
    // Removing by position shifts later items down: once B goes, D sits at 2, so Remove(2) takes D
    // with its key, and with one item left 3 is out of range.
    table.Remove(1);
    std::string order;
    for (const auto& slot : table) order += slot.item->FileName;
    EXPECT_EQ(order, "CD");
    table.Remove(2);
    EXPECT_EQ(table.Find("PartL"), nullptr);
    ExpectError([&] { table.Remove("nope"); }, 5, "cLogicalFiles",
                "Invalid procedure call or argument");
    ExpectError([&] { table.Remove(3); }, 9, "cLogicalFiles", "Subscript out of range");
}

TEST(LinksTest, EntriesAreCutIn160BytePieces) {
    std::string bytes = LinkEntry(":D01:PARTL", "D01:DATAD1");
    // A name field that starts with a blank keeps it; trailing filler of every kind goes.
    std::string padded = LinkEntry(" PARTI", "D01:DATAD2");
    // Puts NUL, tab, CR and LF into the filler after the name; the loader strips these along with
    // the trailing blanks.
    padded.replace(7, 4, std::string("\0\t\r\n", 4));
    bytes += padded;
    bytes += LinkEntry(":d01:partl", "D01:OTHER");  // differs only in case: dropped
    bytes += LinkEntry(std::string("\0\t\r\n   ", 7), "D01:IGNORED");  // empty name: skipped
    bytes += std::string(" SHORTNAME");  // a last, short piece: name at 2-10, no target
    const cLinks links(bytes);
    // Of five pieces three remain: the entry that differs only in case and the one whose name is
    // all filler are left out.
    ASSERT_EQ(links.Count(), 3);
    EXPECT_EQ(links.Item(":D01:PARTL")->ResolutionFile, "D01:DATAD1");
    EXPECT_EQ(links.Item(2)->LinkFile, " PARTI");
    EXPECT_EQ(links.Item(3)->LinkFile, "SHORTNAME");
    EXPECT_EQ(links.Item(3)->ResolutionFile, "");
}

TEST(LinksTest, A170ByteFileGivesTwoPieces) {
    std::string bytes = LinkEntry(":D01:LINEL", "D01:DATAD1") + " ABCDEFGHIJ";
    // 171 bytes means the entry is 160 bytes and the extra text 11. Dropping the last byte leaves
    // a 10-byte piece whose characters 2 to 10 are ABCDEFGHI.
    ASSERT_EQ(bytes.size(), 171u);
    bytes.pop_back();  // 170 bytes: the second piece holds characters 2-10
    const cLinks links(bytes);
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Item(2)->LinkFile, "ABCDEFGHI");
    EXPECT_EQ(links.Item(2)->ResolutionFile, "");
}

TEST(LinksTest, AddIgnoresADuplicateAndReturnsTheNewEntry) {
    cLinks links(std::string_view{});
    EXPECT_EQ(links.Count(), 0);
    links.Add("A", "first", "A");
    // The key is compared without case, so it is taken. Add still returns the entry it built,
    // which holds second, while the table keeps first.
    const auto second = links.Add("a", "second", "a");
    EXPECT_EQ(second->ResolutionFile, "second");
    EXPECT_EQ(links.Count(), 1);
    EXPECT_EQ(links.Item("A")->ResolutionFile, "first");
}

class OpenFilesTest : public testing::EngineFixture {};

TEST_F(OpenFilesTest, ReleasingTheTableClosesEveryFileAHolderStillSees) {
    WriteMinimalDataSet();
    WriteShareFile("D01/FILE0", std::string(1024, 'x'));
    StartEngine();
    std::string name = "FILE0";
    const OpenFileRef file = mBusinessBasic->OpenFile(name);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->handle);
    // A logical file holding the same cOpenFile keeps that entry alive after the table is gone.
    const cLogicalFile held{"X", "L", file, 0, 0, 16, 1, {}};
    // Dropping the table runs its destructor, which closes each listed file. The shared entry
    // survives but its handle is cleared, so a later read raises 52.
    mOpenFiles.reset();
    EXPECT_EQ(held.OpenFile, file);  // the holder keeps its cOpenFile...
    EXPECT_FALSE(file->handle);      // ...whose file is closed
    ExpectError([&] { iReadFile(file, 1, 0); }, 52, "iReadFile", "Bad file name or number");
}

}  // namespace
}  // namespace dv
