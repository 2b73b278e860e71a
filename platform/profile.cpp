/*
 * Finds one key's value in the text of an .ini profile by scanning it line by line. A matching
 * section header switches key matching on; any header after that ends the scan. The first matching
 * key gives the answer, with no later lookups.
 */
#include "platform/profile.h"

#include <strings.h>

namespace dv::platform {
namespace {

std::string_view Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool SameFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key,
                         size_t buffer_size) {
    bool in_section = false;
    bool section_seen = false;
    size_t start = 0;
    // Each "\r\n" splits twice, and the empty line between is skipped; a text with no final break
    // still reads its last line.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';') {
            if (end == text.size()) break;
            continue;
        }
        if (line[0] == '[') {
            const size_t close = line.find(']');
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            // Any header after the matched section stops the scan, so a later section of the same
            // name adds nothing.
            if (in_section) break;  // the first section of the name is the one read
            in_section = !section_seen && SameFolded(name, Trim(section));
            section_seen = section_seen || in_section;
        } else if (in_section) {
            const size_t eq = line.find('=');
            // The key is everything before the line's first '='; a line without '=' never matches.
            if (eq != std::string_view::npos && SameFolded(Trim(line.substr(0, eq)), Trim(key))) {
                // A value ends at a NUL byte, as the fixed buffer of characters the dealer's
                // programs read it into holds it: what follows is never used.
                std::string_view value = line.substr(eq + 1);
                value = Trim(value.substr(0, value.find('\0')));
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                if (buffer_size == 0) return {};
                // With the default 100, a 150-character value comes back as its first 99
                // characters; a size of 0 gives the empty text.
                return std::string(value.substr(0, buffer_size - 1));
            }
        }
        if (end == text.size()) break;
    }
    return {};
}

}  // namespace dv::platform
