#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

/// One line of the run log, built in a fixed buffer of at most 50 characters: each piece is cut
/// at the 50th character when it is appended. Building a line allocates nothing.
class LogLine {
  public:
    static constexpr std::size_t kCapacity = 50;

    LogLine& Append(std::string_view piece);
    /// Plain decimal, with a leading minus sign when negative and no grouping.
    LogLine& Append(std::int64_t value);
    /// Fixed-point with exactly four decimals, rounded, and the decimal separator of the global
    /// C++ locale (std::locale()).
    LogLine& AppendFixed4(double value);

    std::string_view Text() const { return {text_.data(), size_}; }

  private:
    std::array<char, kCapacity> text_{};
    std::size_t size_ = 0;
};

}  // namespace common
