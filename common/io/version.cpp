#include "io/version.h"

namespace common {
namespace version_detail {
extern const char* const kText;
}  // namespace version_detail

std::string_view Version() {
    return version_detail::kText;
}

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += ' ';
    line += Version();
    return line;
}

}  // namespace common
