#include "core/csv_line.h"

#include <array>
#include <charconv>

namespace common {

void AppendInteger(std::string& out, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void AppendReal(std::string& out, double value) {
    // to_chars never consults a locale; 6 decimals of any finite double fit in 330 characters.
    std::array<char, 330> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::fixed, 6)
                         .ptr;
    out.append(digits.data(), end);
}

CsvLine& CsvLine::Integer(std::int64_t value) {
    Separate();
    AppendInteger(text_, value);
    return *this;
}

CsvLine& CsvLine::Real(double value) {
    Separate();
    AppendReal(text_, value);
    return *this;
}

CsvLine& CsvLine::Empty() {
    Separate();
    return *this;
}

void CsvLine::Separate() {
    if (!first_) text_ += ',';
    first_ = false;
}

std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::size_t CsvFieldCount(std::string_view line) {
    std::size_t fields = 1;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

}  // namespace common
