#include "core/quoted.h"

#include <cstdio>
#include <string>

namespace common {

namespace {

// Control characters and backslashes as C escapes.
std::string Escaped(std::string_view text) {
    std::string quoted;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
                    quoted += escape;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t longest) {
    std::string quoted(1, '\'');
    if (text.size() > longest) {
        quoted.append(Escaped(text.substr(0, longest)));
        quoted.append("...' (").append(std::to_string(text.size())).append(" characters)");
        return quoted;
    }
    quoted.append(Escaped(text));
    quoted.push_back('\'');
    return quoted;
}

std::string OneLineMessage(std::string_view message, std::size_t longest) {
    std::string line;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7f ? Escaped(std::string_view(&c, 1)) : std::string(1, c);
    }
    if (line.size() > longest) line = line.substr(0, longest - 3) + "...";
    return line;
}

}  // namespace common
