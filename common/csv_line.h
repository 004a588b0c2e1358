#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

/// One line of a CSV table, built field by field: integers as they are, reals in fixed notation
/// with six decimals and '.' as the separator, whatever the global locale, and empty fields for
/// values that are not there.
class CsvLine {
  public:
    CsvLine& Integer(std::int64_t value);
    CsvLine& Real(double value);
    CsvLine& Integer(std::optional<std::int64_t> value) {
        return value ? Integer(*value) : Empty();
    }
    CsvLine& Real(std::optional<double> value) { return value ? Real(*value) : Empty(); }
    CsvLine& Empty();

    /// The fields so far, separated by commas, without a line end.
    std::string_view Text() const { return text_; }
    /// Appends the line and its line end ('\n') to `out`.
    void AppendTo(std::string& out) const {
        out += text_;
        out += '\n';
    }

  private:
    void Separate();

    std::string text_;
    bool first_ = true;
};

}  // namespace common
