#include "testing/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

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
    const auto fail = [errFd](const char* what) {
        const char* reason = std::strerror(errno);
        [[maybe_unused]] auto written = write(errFd, what, std::strlen(what));
        written = write(errFd, reason, std::strlen(reason));
        written = write(errFd, "\n", 1);
        _exit(127);
    };
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0) fail("cannot open /dev/null: ");
    if (dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) fail("dup2: ");
    if (!invocation.folder.empty() && chdir(invocation.folder.c_str()) != 0) fail("chdir: ");
    // The stop signals as a user's shell leaves them, whatever the test's runner ignores.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaction(signal, &byDefault, nullptr);
    if (invocation.addressSpaceLimit != 0) {
        const rlimit limit{invocation.addressSpaceLimit, invocation.addressSpaceLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) fail("setrlimit: ");
    }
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

namespace {

// A started child: its process id and the read ends of its standard output (-1 when it goes to
// a file) and standard error.
struct Child {
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
};

Child StartProgram(const Invocation& invocation) {
    std::vector<std::string> args = {invocation.program.string()};
    args.insert(args.end(), invocation.args.begin(), invocation.args.end());
    std::vector<std::string> environment = ChildEnvironment(invocation);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);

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
    close(errPipe[1]);
    if (outFile >= 0) close(outFile);
    if (outPipe[1] >= 0) close(outPipe[1]);
    return {child, outPipe[0], errPipe[0]};
}

// Reads both streams as they come, so that a program filling one pipe never waits, until the
// child ends; then reaps it.
Outcome Collect(const Child& child,
                std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt) {
    Outcome outcome;
    std::vector<pollfd> open;
    if (child.errFd >= 0) open.push_back({child.errFd, POLLIN, 0});
    if (child.outFd >= 0) open.push_back({child.outFd, POLLIN, 0});
    while (!open.empty()) {
        int timeout = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(child.pid, SIGKILL);  // past its time: it ends now, and its pipes close
                deadline.reset();
            } else {
                timeout = static_cast<int>(left.count());
            }
        }
        const int ready = poll(open.data(), open.size(), timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("poll");
        }
        for (auto it = open.begin(); it != open.end();) {
            if (it->revents == 0) {
                ++it;
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(it->fd, buffer, sizeof buffer);
            if (n > 0) {
                (it->fd == child.errFd ? outcome.err : outcome.out)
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
    int raw = 0;
    while (waitpid(child.pid, &raw, 0) < 0)
        if (errno != EINTR) ThrowErrno("waitpid");
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return outcome;
}

}  // namespace

Outcome RunProgram(const Invocation& invocation) {
    return Collect(StartProgram(invocation));
}

StartedProgram::StartedProgram(const Invocation& invocation) {
    const Child child = StartProgram(invocation);
    pid_ = child.pid;
    outFd_ = child.outFd;
    errFd_ = child.errFd;
}

StartedProgram::~StartedProgram() {
    if (pid_ < 0) return;
    kill(pid_, SIGKILL);
    try {
        Collect({pid_, outFd_, errFd_});
    } catch (const std::exception&) {
    }
}

void StartedProgram::Signal(int signal) const {
    if (pid_ >= 0) kill(pid_, signal);
}

Outcome StartedProgram::Wait(std::chrono::milliseconds bound) {
    const Child child{pid_, outFd_, errFd_};
    pid_ = outFd_ = errFd_ = -1;
    return Collect(child, std::chrono::steady_clock::now() + bound);
}

std::string WaitForLine(const std::filesystem::path& path, std::chrono::milliseconds bound) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) ThrowErrno("inotify_init1");
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{watch};
    if (inotify_add_watch(watch, path.c_str(), IN_MODIFY) < 0)
        ThrowErrno("inotify " + path.string());
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        std::string text = ReadFile(path);  // after the watch began: no change goes unseen
        if (text.find('\n') != std::string::npos) return text;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return text;
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
            char events[4096];
            [[maybe_unused]] const ssize_t n = read(watch, events, sizeof events);
        }
    }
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

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasDesktopPart(const std::filesystem::path& program) {
    std::error_code failed;
    return std::filesystem::exists(program.string() + "-window", failed);
}

}  // namespace common::testing
