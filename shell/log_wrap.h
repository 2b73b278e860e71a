// The operation log's lines broken to a width, for the log viewer and its printout: an error line
// over SMB runs to 160 characters, and its reason stands at its end. A message box's text is
// broken by the same rule (WrapTextRows).
//
// A line longer than the width is broken at its last blank that lets the row fit; the blanks at
// the break are dropped, and every row after the first is indented by kLogWrapIndent blanks, so
// that it is not taken for a line of its own. A word (the text between blanks: a path such as
// \\SERVER\TMARLNK\D01\DATADB or smb://SERVER/TMARLNK/D01/DATADB) is never broken while it fits
// on a row of its own; one longer than a row is broken after a separator of its path ('\' or '/',
// never inside the "\\" or "//" that opens it), and only a word without one where it is needed is
// cut at the width. The core's texts are single-byte: every byte is one column.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

inline constexpr int kLogWrapIndent = 2;
// The narrowest width a line is broken to; a smaller one counts as this.
inline constexpr int kLogWrapMinColumns = 16;

// The rows of one line (no line breaks in it) at columns characters; one row when it fits.
std::vector<std::string> WrapLogLine(std::string_view line, int columns);

// A whole text of lines separated by "\n", each line wrapped; rows joined by "\n". A final "\n"
// stays.
std::string WrapLogText(std::string_view text, int columns);

// The width of a piece of text (in pixels of a font, say); a longer piece is no narrower.
using TextWidth = std::function<double(std::string_view)>;

// The rows of a text shown in a proportional font (a message box's): each of its lines (separated
// by "\n") broken as WrapLogLine breaks a line, at the width that width_of gives, and no row
// indented. A row holds at least one character. Where the toolkit would part a path after the
// first '\' of its "\\" or after any '/', this keeps it whole on a row while it fits on one.
std::vector<std::string> WrapTextRows(std::string_view text, double width,
                                      const TextWidth& width_of);

}  // namespace dv
