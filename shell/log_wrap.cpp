#include "shell/log_wrap.h"

#include <algorithm>

namespace dv {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Where a row of rest (longer than room) ends, and where the next row starts.
struct Break {
    size_t end;
    size_t next;
};

Break FindBreak(std::string_view rest, size_t room) {
    // Blanks that open the row belong to it.
    size_t lead = 0;
    while (lead < rest.size() && rest[lead] == ' ') ++lead;
    // The last blank at which the row fits (rest[room] is the first character past the room).
    for (size_t b = std::min(room, rest.size() - 1); b > lead; --b) {
        if (rest[b] != ' ') continue;
        size_t end = b;
        while (end > lead && rest[end - 1] == ' ') --end;
        if (end == lead) break;
        size_t next = b;
        while (next < rest.size() && rest[next] == ' ') ++next;
        return {end, next};
    }
    // The first word is longer than the row: after the last separator of its path that fits,
    // not inside the run of separators that opens a path or parts its scheme from its server.
    for (size_t i = std::min(room, rest.size()) - 1; i > lead; --i) {
        if (!IsSeparator(rest[i]) || IsSeparator(rest[i - 1])) continue;
        if (i + 1 >= rest.size() || IsSeparator(rest[i + 1]) || rest[i + 1] == ' ') continue;
        return {i + 1, i + 1};
    }
    return {room, room};
}

// The rows of one line: `fit(rest, first)` is how many bytes of rest fit on the next row (the
// first of the line, or one that carries `indent`).
template <class Fit>
std::vector<std::string> WrapRows(std::string_view line, std::string_view indent, Fit fit) {
    std::vector<std::string> rows;
    std::string_view rest = line;
    bool first = true;
    while (true) {
        const std::string_view prefix = first ? std::string_view() : indent;
        const size_t room = fit(rest, first);
        if (rest.size() <= room) {
            rows.push_back(std::string(prefix) + std::string(rest));
            return rows;
        }
        const Break at = FindBreak(rest, room);
        rows.push_back(std::string(prefix) + std::string(rest.substr(0, at.end)));
        rest.remove_prefix(at.next);
        if (rest.empty()) return rows;
        first = false;
    }
}

}  // namespace

std::vector<std::string> WrapLogLine(std::string_view line, int columns) {
    const size_t width = static_cast<size_t>(std::max(columns, kLogWrapMinColumns));
    const std::string indent(kLogWrapIndent, ' ');
    return WrapRows(line, indent, [&](std::string_view, bool first) {
        return first ? width : width - indent.size();
    });
}

std::string WrapLogText(std::string_view text, int columns) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.size() <= static_cast<size_t>(std::max(columns, kLogWrapMinColumns))) {
            out.append(line);
        } else {
            const std::vector<std::string> rows = WrapLogLine(line, columns);
            for (size_t i = 0; i < rows.size(); ++i) {
                if (i > 0) out.push_back('\n');
                out += rows[i];
            }
        }
        if (end == text.size()) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

std::vector<std::string> WrapTextRows(std::string_view text, double width,
                                      const TextWidth& width_of) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        // The longest start of the rest that fits, found by halving (at least one character).
        const auto fit = [&](std::string_view rest, bool) {
            size_t low = 1;
            size_t high = rest.size();
            while (low < high) {
                const size_t mid = low + (high - low + 1) / 2;
                if (width_of(rest.substr(0, mid)) <= width) {
                    low = mid;
                } else {
                    high = mid - 1;
                }
            }
            return low;
        };
        for (std::string& row : WrapRows(text.substr(start, end - start), {}, fit))
            rows.push_back(std::move(row));
        if (end == text.size()) break;
        start = end + 1;
    }
    return rows;
}

}  // namespace dv
