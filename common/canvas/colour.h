#pragma once

#include <cstdint>

namespace common {

/// A colour as (red, green, blue), each 0..255.
struct Colour {
    std::uint8_t red, green, blue;

    friend constexpr bool operator==(Colour, Colour) = default;
};

/// The named colours that the three programs draw with.
namespace colours {
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kRed{255, 0, 0};
constexpr Colour kLime{0, 255, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kFuchsia{255, 0, 255};
constexpr Colour kAqua{0, 255, 255};
constexpr Colour kNavy{0, 0, 128};
constexpr Colour kSilver{192, 192, 192};
constexpr Colour kTeal{0, 128, 128};
constexpr Colour kOlive{128, 128, 0};
constexpr Colour kPurple{128, 0, 128};
constexpr Colour kMaroon{128, 0, 0};
constexpr Colour kGreen{0, 128, 0};
constexpr Colour kGray{128, 128, 128};
}  // namespace colours

}  // namespace common
