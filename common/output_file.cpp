#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace common {

OutputFile::OutputFile(std::string_view program, std::string_view what, std::string path)
    : program_(program), what_(what), path_(std::move(path)) {}

bool OutputFile::Open(std::ostream& err) {
    errno = 0;
    file_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
    if (file_) return true;
    err << program_ << ": cannot write the " << what_ << " to '" << path_ << "'"
        << (errno != 0 ? std::string(": ") + std::strerror(errno) : "") << '\n';
    return false;
}

bool OutputFile::Close(std::ostream& err) {
    file_.close();
    if (file_) return true;
    err << program_ << ": writing the " << what_ << " to '" << path_
        << "' failed; the file is incomplete\n";
    return false;
}

}  // namespace common
