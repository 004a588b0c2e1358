#pragma once
// Runs a built program the way a user does, for the programs' tests: with arguments (no shell in
// between), in a folder of the test's own, and captures what it writes and how it ends.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace common::testing {

/// A fresh folder under the system's temporary folder (TMPDIR), with a unique name; removed
/// with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    /// The names of the files and folders in it, sorted.
    std::vector<std::string> Entries() const;

  private:
    std::filesystem::path path_;
};

/// How a program is run.
struct Invocation {
    std::filesystem::path program = {};
    std::vector<std::string> args = {};
    /// The program's current folder; empty for the caller's.
    std::filesystem::path folder = {};
    /// Environment variables taken away, and set (name, value), for the program only.
    std::vector<std::string> unset = {};
    std::vector<std::pair<std::string, std::string>> set = {};
    /// Standard output goes to this file instead of being captured (e.g. /dev/full).
    std::filesystem::path outputFile = {};
    /// The program's address space limit in bytes (RLIMIT_AS); 0 for the caller's.
    std::uint64_t addressSpaceLimit = 0;
};

/// What a program wrote and how it ended.
struct Outcome {
    /// The exit status, or 128 + the signal that ended it (as the shell says).
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the program to its end with standard input from /dev/null. A program that cannot be
/// started ends with status 127 and says why on `err`.
Outcome RunProgram(const Invocation& invocation);

/// A program started as RunProgram starts it, for a test that acts on it while it runs (sends it
/// a signal). What it writes is read at Wait, so a program that writes much meanwhile should have
/// its standard output in a file (Invocation::outputFile). Should the test end first, the
/// program is killed by its process id and reaped.
class StartedProgram {
  public:
    explicit StartedProgram(const Invocation& invocation);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    /// Sends `signal` to the program (while it has not been waited for).
    void Signal(int signal) const;
    /// Reads what it writes until it ends, and how it ended; a program still running after
    /// `bound` is killed (status 137).
    Outcome Wait(std::chrono::milliseconds bound = std::chrono::minutes(2));

  private:
    int pid_ = -1;
    int outFd_ = -1;  // the read ends of its pipes, or -1
    int errFd_ = -1;
};

/// Waits until the file at `path` holds a whole line (a line end), for at most `bound`; returns
/// what it holds then. It watches the file (inotify) rather than reading it again and again.
std::string WaitForLine(const std::filesystem::path& path, std::chrono::milliseconds bound);

/// A built program run for a test: in a fresh folder of its own (removed with the runner), in the
/// "C" locale, and without a display, so that a run without --headless reports that instead of
/// opening the window (the tests' environment may name Qt's offscreen platform).
class ProgramRunner {
  public:
    explicit ProgramRunner(std::filesystem::path program) : program_(std::move(program)) {}

    /// Runs the program with `args` to its end.
    Outcome operator()(std::vector<std::string> args) const { return RunProgram(For(args)); }
    /// How it runs the program with `args`, to change before `RunProgram`.
    Invocation For(std::vector<std::string> args) const;
    /// The program's current folder.
    const TempFolder& Folder() const { return folder_; }

  private:
    std::filesystem::path program_;
    TempFolder folder_;
};

/// Whether the build has the desktop's part that `program` uses: its window's program
/// (`<program>-window`) beside it, and with it the Qt module and the movie module. A build
/// without (the compute preset's) refuses the window, movies and pictures other than PNG.
bool HasDesktopPart(const std::filesystem::path& program);

/// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
/// The comma-separated fields of one CSV line that quotes nothing.
std::vector<std::string> Fields(const std::string& line);

/// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace common::testing
