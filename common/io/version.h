#pragma once

#include <string>
#include <string_view>

namespace common {

/// The version of the build: `git describe --always --dirty` of the checkout it was built from
/// ("3f2a9c1", "v0.1-12-g3f2a9c1-dirty"), else the project's version ("0.1").
std::string_view Version();

/// The one line `--version` prints: "<program> <version>" (without the line end).
std::string VersionLine(std::string_view program);

}  // namespace common
