/*
 * Table-driven checks of the wrapping rules. Each case pairs an input with its expected rows, and
 * its name is streamed into any failure message. WrapLogLine cases also check that no row exceeds
 * the effective width, counting the indent. WrapTextRows uses a fake measure in which 'M' and 'W'
 * are two units wide.
 */
#include "shell/log_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dv {
namespace {

using Rows = std::vector<std::string>;

// columns is passed as given; cases below the minimum rely on WrapLogLine raising it to
// kLogWrapMinColumns.
struct WrapCase {
    const char* name;
    std::string line;
    int columns;
    Rows rows;
};

// An error line over SMB as the log holds it: 160 characters, the reason at the end.
const std::string kSmbLine =
    "*Error in frmReturn GetReturn routine error # :  75  Could not open file: "
    "\\\\DEALER-SRV-0001\\TMARLNK\\D01\\R200284 (the server stopped answering (connection "
    "lost))";

// Trace of the width-24 case: position 24 falls inside "GetLineData", so the last blank at or
// before it, at 16, ends the first row "*Error in frmInv". Later rows get 22 columns after the
// two-blank indent.
const WrapCase kCases[] = {
    {"a line that fits stays whole, its blanks as they are",
     "*Error  91 : Object variable not set  ",
     40,
     {"*Error  91 : Object variable not set  "}},
    {"a line of exactly the width stays whole",
     "0123456789 0123456789",
     21,
     {"0123456789 0123456789"}},
    {"at the last blank that fits; the blanks of the break dropped; the next rows indented",
     "*Error in frmInv GetLineData routine error # :  53  File not found",
     24,
     {"*Error in frmInv", "  GetLineData routine", "  error # :  53  File", "  not found"}},
    {"the 160-character SMB line at the viewer's opening width keeps its path whole",
     kSmbLine,
     101,
     {"*Error in frmReturn GetReturn routine error # :  75  Could not open file:",
      "  \\\\DEALER-SRV-0001\\TMARLNK\\D01\\R200284 (the server stopped answering (connection "
      "lost))"}},
    {"a path that would fit on a row of its own goes to the next row whole",
     "*Error in frmAr GetAR routine error # :  70  Could not open file: "
     "\\\\DS1\\TMARLNK\\D01\\DARR.KRLI (Permission denied)",
     60,
     {"*Error in frmAr GetAR routine error # :  70  Could not open",
      "  file: \\\\DS1\\TMARLNK\\D01\\DARR.KRLI (Permission denied)"}},
    {"an smb:// address is a word like any other",
     "Could not read file: smb://127.0.0.1:4450/TMARLNK/D01/DATADB (connection lost)",
     50,
     {"Could not read file:", "  smb://127.0.0.1:4450/TMARLNK/D01/DATADB", "  (connection lost)"}},
    {"a path longer than a row breaks after its separators, never in the \\\\ that opens it",
     "at \\\\SERVER\\TMARLNK\\DEALER01\\ARCHIVE\\2026\\DATADB end",
     20,
     {"at", "  \\\\SERVER\\TMARLNK\\", "  DEALER01\\ARCHIVE\\", "  2026\\DATADB end"}},
    {"nor in the // of an smb:// address",
     "smb://SERVER/TMARLNK/DEALER01/DATADB",
     18,
     {"smb://SERVER/", "  TMARLNK/", "  DEALER01/DATADB"}},
    {"a word without a separator where it is needed is cut at the width",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
     16,
     {"ABCDEFGHIJKLMNOP", "  QRSTUVWXYZ0123", "  456789"}},
    {"a width below the least counts as the least",
     "one two three four five six seven",
     3,
     {"one two three", "  four five six", "  seven"}},
    {"blanks at the end of a broken line leave no empty row",
     "0123456789 ABCD          ",
     16,
     {"0123456789 ABCD"}},
};

// The width bound uses max(columns, kLogWrapMinColumns), so the width-3 case is checked against
// 16.
TEST(WrapLogLineTest, BreaksAtBlanksAndPathSeparatorsOnlyWhereItMust) {
    for (const WrapCase& c : kCases) {
        EXPECT_EQ(WrapLogLine(c.line, c.columns), c.rows) << c.name;
        for (const std::string& row : WrapLogLine(c.line, c.columns))
            EXPECT_LE(row.size(), static_cast<size_t>(std::max(c.columns, kLogWrapMinColumns)))
                << c.name;
    }
}

TEST(WrapLogTextTest, WrapsEachLineAndKeepsTheOthersAndTheLastLineBreak) {
    // ASSERT stops the test if the sample line is not 160 characters, since the width-101
    // expectation depends on that length.
    ASSERT_EQ(kSmbLine.size(), 160u);
    EXPECT_EQ(
        WrapLogText("short\n" + kSmbLine + "\n\nend\n", 101),
        "short\n*Error in frmReturn GetReturn routine error # :  75  Could not open file:\n  "
        "\\\\DEALER-SRV-0001\\TMARLNK\\D01\\R200284 (the server stopped answering (connection "
        "lost))\n\nend\n");
    // Empty text still passes through the loop once, producing an empty line and no added break.
    EXPECT_EQ(WrapLogText("", 80), "");
    EXPECT_EQ(WrapLogText("no break at the end", 80), "no break at the end");
}

// A message box's text in a proportional font: every character one unit wide but 'M' and 'W',
// which are two.
double Units(std::string_view piece) {
    double width = 0;
    // Only 'M' and 'W' count as two units, so rows can differ in width while holding the same
    // number of bytes.
    for (char c : piece) width += (c == 'M' || c == 'W') ? 2 : 1;
    return width;
}

struct TextCase {
    const char* name;
    std::string text;
    double width;
    Rows rows;
};

TEST(WrapTextRowsTest, KeepsAPathWholeWhereItFitsAndMeasuresEachRow) {
    // In the wide-character case, "MMMM WWWW" measures 8+1+8=17 units, over 12, so it breaks at
    // the blank, while "mmmm wwww" measures 9 and stays on one row.
    const TextCase cases[] = {
        {"the share's path stays whole on the next row, no row indented",
         "No local folder (DASHVANE_SHARES=/srv/shares, which maps \\\\SERVER\\SHARE to <that "
         "folder>/SERVER/SHARE)",
         60,
         {"No local folder (DASHVANE_SHARES=/srv/shares, which maps",
          "\\\\SERVER\\SHARE to <that folder>/SERVER/SHARE)"}},
        {"each line on its own, an empty one kept",
         "You are missing file\n\nsee /tmp/catalog.ini now",
         16,
         {"You are missing", "file", "", "see", "/tmp/catalog.ini", "now"}},
        {"wide characters leave room for fewer",
         "MMMM WWWW mmmm wwww",
         12,
         {"MMMM", "WWWW", "mmmm wwww"}},
        {"a path longer than a row breaks after a separator, not in its \\\\",
         "at \\\\SERVER\\TMARLNK\\DEALER01\\DATADB",
         18,
         {"at", "\\\\SERVER\\TMARLNK\\", "DEALER01\\DATADB"}},
        {"a row narrower than a character still takes one", "ab", 0.5, {"a", "b"}},
    };
    for (const TextCase& c : cases) {
        const Rows rows = WrapTextRows(c.text, c.width, Units);
        EXPECT_EQ(rows, c.rows) << c.name;
        for (const std::string& row : rows) {
            // One-character rows are exempt because a row always takes at least one character,
            // even when that character is wider than width (the 0.5 case).
            if (row.size() > 1) {
                EXPECT_LE(Units(row), c.width) << c.name << ": " << row;
            }
        }
    }
}

}  // namespace
}  // namespace dv
