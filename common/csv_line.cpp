/*
 * Each field is appended to one string with std::to_chars, after a call to Separate that puts a
 * comma before every field but the first.
 */
#include "csv_line.h"

#include <array>
#include <charconv>

namespace common {

CsvLine& CsvLine::Integer(std::int64_t value) {
    Separate();
    // The longest value, -9223372036854775808, takes 20 characters.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text_.append(digits.data(), end);
    return *this;
}

CsvLine& CsvLine::Real(double value) {
    Separate();
    // to_chars never consults a locale; 6 decimals of any finite double fit in 330 characters.
    std::array<char, 330> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::fixed, 6)
                         .ptr;
    text_.append(digits.data(), end);
    return *this;
}

CsvLine& CsvLine::Empty() {
    Separate();
    return *this;
}

// A flag, not an empty text_, marks the first field: Empty() then Integer(5) must give ",5".
void CsvLine::Separate() {
    if (!first_) text_ += ',';
    first_ = false;
}

}  // namespace common
