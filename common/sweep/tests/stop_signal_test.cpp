#include "sweep/stop_signal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace common::experiment {
namespace {

// The first Ctrl-C asks the sweep to stop; the second says what the file holds and ends the
// program as Ctrl-C does. Done in a child process, which the second signal ends.
TEST(StopSignals, ASecondSignalSaysWhatTheFileHoldsAndEndsAtOnce) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ClearStopRequest();
        SetSecondSignalMessage("toy: stopped at once\n");
        const StopSignals signals;
        std::raise(SIGINT);
        if (StopRequested() != SIGINT) ::_exit(3);
        std::raise(SIGINT);
        ::_exit(4);  // not reached
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_EQ(said, "toy: stopped at once\n");
}

}  // namespace
}  // namespace common::experiment
