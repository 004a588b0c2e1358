/*
 * Runs a program with fork and execve and collects its output through pipes. RunProgram builds the
 * argument and environment arrays, the child redirects its streams and replaces itself in
 * StartChild, and the parent reads until the pipes end and only then waits for the exit status. A
 * failed system call in the parent throws std::system_error, while one in the child becomes a line
 * on its standard error and status 127.
 */
#include "subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace common::testing {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

/// The environment of the caller with `unset` taken away and `set` put in.
std::vector<std::string> ChildEnvironment(const Invocation& invocation) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        const auto named = [&name](const std::string& other) { return other == name; };
        const auto setHere = [&name](const auto& pair) { return pair.first == name; };
        // Inherited variables that are about to be set are dropped as well, so the old value never
        // stands beside the new one. A name in both `unset` and `set` ends up set.
        if (std::any_of(invocation.unset.begin(), invocation.unset.end(), named) ||
            std::any_of(invocation.set.begin(), invocation.set.end(), setHere))
            continue;
        environment.push_back(text);
    }
    for (const auto& [name, value] : invocation.set) environment.push_back(name + "=" + value);
    return environment;
}

// The pointers lead into the strings' own buffers, so `texts` must stay alive and unchanged while
// they are used. execve finds the end of the array by the null pointer.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only calls that are safe there, then exec or _exit.
[[noreturn]] void StartChild(const Invocation& invocation, int outFd, int errFd, char** argv,
                             char** envp) {
    // Uses write and _exit instead of streams and exit, because the child has a copy of the
    // parent's unflushed buffers and exit handlers, which must not run a second time here.
    const auto fail = [errFd](const char* what) {
        const char* reason = std::strerror(errno);
        [[maybe_unused]] auto written = write(errFd, what, std::strlen(what));
        written = write(errFd, reason, std::strlen(reason));
        written = write(errFd, "\n", 1);
        _exit(127);
    };
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0) fail("cannot open /dev/null: ");
    // dup2 leaves close-on-exec off on the new descriptor, so the standard streams survive execve
    // while the pipe ends they were copied from close by themselves.
    if (dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) fail("dup2: ");
    // Comes before execve, so a relative program path is looked up from the new folder, not from
    // the caller's.
    if (!invocation.folder.empty() && chdir(invocation.folder.c_str()) != 0) fail("chdir: ");
    execve(argv[0], argv, envp);
    fail("cannot start the program: ");
    _exit(127);
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "populace_test_XXXXXX");
    // mkdtemp writes the unique name over the X's in place, so `pattern` holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) ThrowErrno("mkdtemp " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports a file it cannot remove without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

Outcome RunProgram(const Invocation& invocation) {
    std::vector<std::string> args = {invocation.program.string()};
    args.insert(args.end(), invocation.args.begin(), invocation.args.end());
    // Built before the fork, so the child need not allocate for them. `args` and `environment`
    // must outlive `argv` and `envp`, which point into them.
    std::vector<std::string> environment = ChildEnvironment(invocation);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);

    // -1 marks a descriptor that is not in use: with an output file `outPipe` stays at -1 and is
    // neither closed nor polled below.
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    int outFile = -1;
    if (pipe2(errPipe, O_CLOEXEC) != 0) ThrowErrno("pipe");
    if (invocation.outputFile.empty()) {
        if (pipe2(outPipe, O_CLOEXEC) != 0) ThrowErrno("pipe");
    } else {
        outFile =
            open(invocation.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outFile < 0) ThrowErrno("open " + invocation.outputFile.string());
    }
    const pid_t child = fork();
    if (child < 0) ThrowErrno("fork");
    if (child == 0)
        StartChild(invocation, outFile >= 0 ? outFile : outPipe[1], errPipe[1], argv.data(),
                   envp.data());

    // Both streams are read as they come, so that a program filling one pipe never waits.
    Outcome outcome;
    // The parent has to give up its write ends, since a pipe reports its end only when no writer
    // is left; otherwise the loop below would never finish.
    close(errPipe[1]);
    if (outFile >= 0) close(outFile);
    if (outPipe[1] >= 0) close(outPipe[1]);
    std::vector<pollfd> open = {{errPipe[0], POLLIN, 0}};
    if (outPipe[0] >= 0) open.push_back({outPipe[0], POLLIN, 0});
    while (!open.empty()) {
        if (poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("poll");
        }
        for (auto it = open.begin(); it != open.end();) {
            // Tests for any event and not just POLLIN, because a closed pipe may report POLLHUP
            // alone. The read then returns 0 and the entry is removed.
            if (it->revents == 0) {
                ++it;
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(it->fd, buffer, sizeof buffer);
            if (n > 0) {
                (it->fd == errPipe[0] ? outcome.err : outcome.out)
                    .append(buffer, static_cast<std::size_t>(n));
                ++it;
            } else if (n < 0 && errno == EINTR) {
                ++it;
            } else {
                close(it->fd);
                it = open.erase(it);
            }
        }
    }
    // Waits only after the pipes are drained: a child blocked on a full pipe would never exit. An
    // exit with 3 gives 3, and an end by signal 15 gives 143.
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0)
        if (errno != EINTR) ThrowErrno("waitpid");
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return outcome;
}

Invocation ProgramRunner::For(std::vector<std::string> args) const {
    return {.program = program_,
            .args = std::move(args),
            .folder = folder_.Path(),
            .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
            .set = {{"LC_ALL", "C"}},
            .outputFile = {}};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line: "a\n" gives one line and "a\n\n" gives two, the second
    // empty. An empty text gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace common::testing
