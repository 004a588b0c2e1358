/*
 * Fills a log line's fixed buffer. Numbers are first written to a local array, then pass through
 * the text Append, which alone cuts at the capacity and moves the size.
 */
#include "log_line.h"

#include <algorithm>
#include <charconv>
#include <locale>

namespace common {

LogLine& LogLine::Append(std::string_view piece) {
    const std::size_t room = kCapacity - size_;
    // With 45 characters held, a piece of 8 gives its first 5; a full line takes 0.
    const std::size_t taken = std::min(piece.size(), room);
    std::copy_n(piece.data(), taken, text_.data() + size_);
    size_ += taken;
    return *this;
}

LogLine& LogLine::Append(std::int64_t value) {
    std::array<char, 24> digits{};  // room for any 64-bit value with its sign
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return Append(
        std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

LogLine& LogLine::AppendFixed4(double value) {
    // Room for the largest double in fixed notation: 309 digits, sign, point and 4 decimals.
    std::array<char, 320> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 4);
    const auto length = static_cast<std::size_t>(result.ptr - text.data());
    // std::to_chars writes a point whatever the locale, so it is swapped here; "inf" and "nan"
    // contain none.
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    std::replace(text.data(), text.data() + length, '.', separator);
    return Append(std::string_view(text.data(), length));
}

}  // namespace common
