/*
 * Checks the business-basic facade against a small share that SetUp writes: links, a directory, a
 * data container with two records and an index, a control file and a document. Each test calls the
 * facade by name or by reference, then inspects the fixture's lists of logical and open files to
 * see whether a call opened, reused or closed an entry. ExpectError checks each error by number,
 * raising procedure and text.
 */
#include "engine/business_basic.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physical.h"
#include "test_support/engine_fixture.h"

namespace dv {
namespace {

using testing::Be;
using testing::DirEntry;
using testing::ExpectError;
using testing::LinkEntry;
using testing::PutAt;

class FacadeTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        WriteMinimalDataSet();
        WriteShareFile("LINKSFILE", LinkEntry(":D01:LINEL", "D01:DATAD1") +
                                        LinkEntry(":D01:LINEI", "D01:DATAD1"));
        // The index maps AA to record 2 and BB to record 1, so key order runs opposite to record
        // order, which IndexMembersByName relies on.
        const sample::BuiltIndex index = testing::BuildIndex(2, {{"AA", 2}, {"BB", 1}}, 30, 30);
        WriteShareFile("D01/DATAD1",
                       DirEntry("LINEL", 0, 1, 50, 'L', 2) +
                           DirEntry("LINEI", 0, 2, 512, 'I', index.layout.last_record));
        // Two zeroed 512-byte blocks come first, so the index bytes appended below start at byte
        // 1024; the reads show LINEL's record n at 512 + n*50, e.g. record 2 at 612.
        std::string container(2 * 512, '\0');
        PutAt(container, 512 + 50, "first line");
        PutAt(container, 512 + 100, "second line");
        container += index.bytes;
        WriteShareFile("D01/DATADB", container);
        // 402 blocks of 512 bytes, so blocks 0 to 401 exist and the read of block 401 reaches the
        // last one.
        std::string file0(402 * 512, '\0');
        PutAt(file0, 512 + 150, "STORE NAME");
        WriteShareFile("D01/FILE0", file0);
        WriteShareFile("D01/DOC7", std::string(76, 'r'));
        StartEngine();
    }
    cBusinessBasic& bb() { return *mBusinessBasic; }
    // Starts non-zero so that a read setting it to 0 can be seen.
    int16_t flag_ = 9;
};

TEST_F(FacadeTest, ALogicalNameIsListedOnceAndReadsTheSameRecords) {
    const std::string by_name = bb().LreadFile("LINEL", 1, flag_);
    EXPECT_EQ(flag_, 0);
    EXPECT_EQ(by_name.substr(0, 10), "first line");
    // The read by name listed LINEL; the open, the read by reference and the lower-case read below
    // must all find that one entry, so the count stays 1.
    ASSERT_EQ(mLogicalFiles->Count(), 1);
    std::string name = "LINEL";
    const LogicalFileRef file = bb().LogicalOpen(name);
    EXPECT_EQ(file, mLogicalFiles->Item("LINEL"));
    EXPECT_EQ(bb().LreadFile(file, 1, flag_), by_name);
    EXPECT_EQ(bb().LreadFile("linel", 2, flag_).substr(0, 11), "second line");
    EXPECT_EQ(mLogicalFiles->Count(), 1);
}

TEST_F(FacadeTest, AnUnknownLogicalNameRaisesFileNotFoundAndListsNothing) {
    for (auto call : std::vector<std::function<void()>>{
             [&] { bb().LreadFile("NOPE", 1, flag_); },
             [&] {
                 std::string c, k;
                 int32_t r = 0;
                 bb().KFind("NOPE", c, k, r, flag_);
             },
             [&] { bb().KCount("NOPE", flag_); },
             [&] { bb().LogicalLock("NOPE", 1); },
         }) {
        // Each call fails inside LogicalOpen with -10 and the quoted name, before any entry is
        // listed.
        ExpectError(call, -10, "LogicalOpen", "File not Found: \"NOPE\"");
    }
    EXPECT_EQ(mLogicalFiles->Count(), 0);
}

TEST_F(FacadeTest, TheControlFileIsOpenedOnceAndClosedByName) {
    EXPECT_EQ(bb().BlockReadFile("FILE0", 1, flag_).substr(150, 10), "STORE NAME");
    const OpenFileRef first = mOpenFiles->Item(1);
    bb().BlockReadFile("FILE0", 401, flag_);
    EXPECT_EQ(mOpenFiles->Count(), 1);
    EXPECT_EQ(mOpenFiles->Item(1), first);
    bb().CloseFile("FILE0");
    EXPECT_EQ(mOpenFiles->Count(), 0);
    // Closing by name resets the handle that the old reference still holds, not just the list
    // entry.
    EXPECT_FALSE(first->handle);
    bb().BlockReadFile("FILE0", 1, flag_);
    EXPECT_EQ(mOpenFiles->Count(), 1);
    EXPECT_NE(mOpenFiles->Item(1), first);
    bb().CloseFile(mOpenFiles->Item(1));
    EXPECT_EQ(mOpenFiles->Count(), 0);
    bb().CloseFile("DOC7");  // not open: opened and at once closed again
    EXPECT_EQ(mOpenFiles->Count(), 0);
}

// A read or close of a missing file by name fails with 91, as one of no file does, and names it.
TEST_F(FacadeTest, MissingPhysicalFiles) {
    // The missing file is named in the share's form; the C++ literal doubles each backslash.
    const std::string missing =
        "Object variable or With block variable not set: \\\\DS1\\TMARLNK\\D01\\NOFILE does "
        "not exist";
    ExpectError([&] { bb().BlockReadFile("NOFILE", 1, flag_); }, 91, "iBlockReadFile", missing);
    ExpectError([&] { bb().ReadFile("NOFILE", 4, 0, flag_); }, 91, "iReadFile", missing);
    ExpectError([&] { bb().CloseFile("NOFILE"); }, 91, "CloseFile", missing);
    // A write by name fails differently: -10 from iwriteFile, not 91.
    ExpectError([&] { bb().WriteFile("NOFILE", "x", 0, flag_); }, -10, "iwriteFile",
                "OpenFile parameter is undefined");
    std::string path = "NOFILE";
    // OpenFile answers null for a missing file and rewrites its argument to the share path it
    // tried.
    EXPECT_EQ(bb().OpenFile(path), nullptr);
    EXPECT_EQ(path, "\\\\DS1\\TMARLNK\\D01\\NOFILE");
}

TEST_F(FacadeTest, IndexMembersByName) {
    std::string cursor(544, ' ');
    std::string key = "AA";
    int32_t record = 0;
    // AA finds record 2; KNext, KPrev and KLast then move the cursor over the two keys in key
    // order.
    bb().KFind("LINEI", cursor, key, record, flag_);
    EXPECT_EQ(record, 2);
    bb().KNext("LINEI", cursor, key, record, flag_);
    EXPECT_EQ(key, "BB");
    EXPECT_EQ(record, 1);
    bb().KPrev("LINEI", cursor, key, record, flag_);
    EXPECT_EQ(key, "AA");
    bb().KLast("LINEI", cursor, key, record, flag_);
    EXPECT_EQ(key, "BB");
    EXPECT_EQ(bb().KCount("LINEI", flag_), 2);
    EXPECT_EQ(bb().KLength("LINEI", flag_), 2);
}

TEST_F(FacadeTest, PlainRecordFilesByName) {
    const LogicalFileRef file = bb().PhysLogicalOpen("DOC7", "L", 38, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->LastRecord, 1);
    EXPECT_EQ(bb().LreadFile(file, 1, flag_), std::string(38, 'r'));
    bb().CloseFile("DOC7");
    // Closing the physical file by name leaves the earlier logical reference on a closed file, so
    // its read fails with 52.
    ExpectError([&] { bb().LreadFile(file, 1, flag_); }, 52, "iReadFile",
                "Bad file name or number");
}

TEST_F(FacadeTest, WriteMembersRefuseTheDealersFiles) {
    EXPECT_FALSE(cBusinessBasic::WritesAllowed());
    const std::string before = testing::ReadFileBytes(SharePath("D01/DATADB"));
    // While writes are refused, each writer throws and DATADB stays byte for byte as it was.
    EXPECT_THROW(bb().LwriteFile("LINEL", 1, std::string(50, 'x'), flag_), BasicError);
    EXPECT_THROW(bb().InitFile("LINEI", 2, 0, 0, flag_), BasicError);
    EXPECT_THROW(bb().DelRec("LINEL", 1, flag_), BasicError);
    EXPECT_THROW(bb().BlockWriteFile("FILE0", 1, "x", flag_), BasicError);
    EXPECT_EQ(testing::ReadFileBytes(SharePath("D01/DATADB")), before);
    try {
        bb().WriteFile("FILE0", "x", 0, flag_);
        ADD_FAILURE();
    } catch (const BasicError& e) {
        // WriteFile refuses with 75, the path/file access error.
        EXPECT_EQ(e.number(), 75);
    }
    // AllowWrites is static, so it opens writes for the whole engine; the write then reads back.
    cBusinessBasic::AllowWrites(true);
    bb().LwriteFile("LINEL", 1, std::string(50, 'x'), flag_);
    EXPECT_EQ(bb().LreadFile("LINEL", 1, flag_), std::string(50, 'x'));
}

TEST_F(FacadeTest, HelpersPassThrough) {
    std::string data(4, '\0');
    bb().Pack("L", data, -2, 1);
    EXPECT_EQ(bb().Unpack("L", data, 1), -2);
    EXPECT_EQ(bb().Trun("AB \r", 1), "AB");
    // The doubled blank yields two parts, not three.
    EXPECT_EQ(bb().Split("a  b", " ", -1, 0).size(), 2u);
    EXPECT_EQ(bb().Min(3, -4), -4);
    EXPECT_EQ(bb().Sys(4), 12);
    EXPECT_EQ(bb().ReleaseLock(3), 0);
    EXPECT_EQ(bb().PhysicalLock(1, 2, 3), 0);
    int32_t record = 0;
    ExpectError([&] { bb().GetRec("LINEL", record, flag_); }, 57, "iGetRec",
                "Could not obtain a Lock on Record Zero of LINEL");
}

}  // namespace
}  // namespace dv
