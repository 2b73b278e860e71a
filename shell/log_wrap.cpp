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

}  // namespace

std::vector<std::string> WrapLogLine(std::string_view line, int columns) {
    const size_t width = static_cast<size_t>(std::max(columns, kLogWrapMinColumns));
    const std::string indent(kLogWrapIndent, ' ');
    std::vector<std::string> rows;
    std::string_view rest = line;
    bool first = true;
    while (true) {
        const size_t room = first ? width : width - indent.size();
        const std::string prefix = first ? std::string() : indent;
        if (rest.size() <= room) {
            rows.push_back(prefix + std::string(rest));
            return rows;
        }
        const Break at = FindBreak(rest, room);
        rows.push_back(prefix + std::string(rest.substr(0, at.end)));
        rest.remove_prefix(at.next);
        if (rest.empty()) return rows;
        first = false;
    }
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

}  // namespace dv
