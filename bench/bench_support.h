#pragma once
// Pieces the benchmark programs share: a stream that throws the run log away, and the peak
// memory of the process.

#include <sys/resource.h>

#include <ostream>
#include <streambuf>

namespace common::bench {

/// A stream buffer that drops everything written to it.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

/// An output stream that drops everything written to it: a run log nobody reads.
class NullStream : public std::ostream {
  public:
    NullStream() : std::ostream(nullptr) { rdbuf(&buffer_); }

  private:
    NullBuffer buffer_;
};

/// Peak resident memory of the process so far, in MB.
inline double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace common::bench
