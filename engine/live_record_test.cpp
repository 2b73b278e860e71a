#include "engine/live_record.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/error.h"
#include "test_support/expect_error.h"

namespace dv {
namespace {

// The status word is the signed J at 1: above 0 a live record; 0 (deleted), -1 (a record filled
// with 0xFF) and below are no record to decode.
TEST(LiveRecord, OnlyAStatusWordAboveZeroIsALiveRecord) {
    for (const std::string& live : {std::string("\x00\x01", 2) + "DATA", std::string("\x7F\xFF")})
        EXPECT_NO_THROW(CheckLiveRecord(live, "LINEL", 4, "LINEI"));
    const struct {
        std::string bytes;
        int32_t status;
    } dead[] = {
        {std::string(6, '\0'), 0},  // a deleted record, or a zeroed one
        {std::string(6, '\xFF'), -1},
        {std::string("\xFF\xFE\x00\x00", 4), -2},
        {std::string("\x80\x00", 2), -32768},
    };
    for (const auto& c : dead) {
        testing::ExpectError([&] { CheckLiveRecord(c.bytes, "LINEL", 4, "LINEI"); },
                             err::kRecordNotLive, "ReadRecord",
                             "Record 4 of LINEL is not in use (status word " +
                                 std::to_string(c.status) + "), yet LINEI names it");
    }
}

TEST(LiveRecord, ANumberOtherThanTheKeysNamesTheFileAndBoth) {
    EXPECT_NO_THROW(CheckRecordNumber("VNDRL", 8, 250, 250, "VNDRI"));
    testing::ExpectError([] { CheckRecordNumber("VNDRL", 8, 251, 250, "VNDRI"); },
                         err::kRecordNumberDiffers, "ReadRecord",
                         "Record 8 of VNDRL holds number 251, yet VNDRI names it for number 250");
    // A "D" field keeps 24 bits: the key's -5 is the field's 16777211.
    EXPECT_EQ(AsField("D", -5), 16777211);
    EXPECT_EQ(AsField("D", 966), 966);
    EXPECT_EQ(AsField("L", -5), -5);
}

// A number held as text compares byte for byte, blanks and letter case as stored; the message
// quotes both, a byte outside the printable ones as \xNN.
TEST(LiveRecord, ANumberHeldAsTextComparesAsStoredAndIsQuoted) {
    EXPECT_NO_THROW(CheckRecordText("UNITL", 3, "U1001   ", "U1001   ", "UNITI"));
    for (const std::string& held :
         {std::string("U1001"), std::string("U1001  \0", 8), std::string("u1001   ")})
        EXPECT_THROW(CheckRecordText("UNITL", 3, held, "U1001   ", "UNITI"), BasicError) << held;
    testing::ExpectError(
        [] {
            CheckRecordText("LUNITL", 9, std::string("\0\xFFU1\x7F   ", 8), "U1001   ",
                            "the ledger chain of UNITL record 3");
        },
        err::kRecordNumberDiffers, "ReadRecord",
        "Record 9 of LUNITL holds number \"\\x00\\xFFU1\\x7F   \", yet the ledger chain of UNITL "
        "record 3 names it for number \"U1001   \"");
}

// A walk may name what reached a record by a callable: it is called only when the check fails,
// and the message is the one its text gives.
TEST(LiveRecord, WhatNamedTheRecordIsBuiltOnlyWhenTheCheckFails) {
    int built = 0;
    const auto through = [&] {
        ++built;
        return "the ledger chain of UNITL record " + std::to_string(3);
    };
    CheckRecordText("LUNITL", 9, "U1001   ", "U1001   ", through);
    CheckLiveRecord(std::string("\x00\x01", 2), "INVOL", 9, through);
    CheckLiveRecord("", "INVOL", 9, through);  // too short for a status word: as it is
    EXPECT_EQ(built, 0);
    testing::ExpectError([&] { CheckRecordText("LUNITL", 9, "U1002   ", "U1001   ", through); },
                         err::kRecordNumberDiffers, "ReadRecord",
                         "Record 9 of LUNITL holds number \"U1002   \", yet the ledger chain of "
                         "UNITL record 3 names it for number \"U1001   \"");
    testing::ExpectError([&] { CheckLiveRecord(std::string(2, '\0'), "INVOL", 9, through); },
                         err::kRecordNotLive, "ReadRecord",
                         "Record 9 of INVOL is not in use (status word 0), yet the ledger chain "
                         "of UNITL record 3 names it");
    EXPECT_EQ(built, 2);
}

}  // namespace
}  // namespace dv
