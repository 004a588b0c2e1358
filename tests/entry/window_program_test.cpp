// The programs without Qt as a user meets them: `<program>` links none of the desktop's libraries
// (Qt, X, FFmpeg), starts `<program>-window` in its place for the window, with the same
// arguments, and refuses in one line, before anything runs, what needs a part that is not beside
// it (the window's program, the Qt module), while its runs without a window are as ever.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/subprocess.h"

namespace {

using common::testing::Lines;
using common::testing::Outcome;
using common::testing::ProgramRunner;
using common::testing::RunProgram;

struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> shortRun;  // a short seeded run without a window
    const char* rounds;                 // the parameter a sweep varies
};

const Program kPrograms[] = {
    {"normgrid", NORMGRID_PROGRAM, {"--headless", "--seed", "4", "--rounds", "6"}, "rounds"},
    {"sortgrid", SORTGRID_PROGRAM, {"--headless", "--seed", "5", "--rounds", "6"}, "rounds"},
    {"walkflow", WALKFLOW_PROGRAM, {"--headless", "--seed", "6", "--steps", "8"}, "steps"},
};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

/// What the dynamic loader would load for `file`, as ldd lists it.
std::string LoadedFor(const std::filesystem::path& file) {
    const Outcome listed = RunProgram({.program = "/usr/bin/ldd", .args = {file.string()}});
    EXPECT_EQ(listed.status, 0) << listed.err;
    return listed.out;
}

TEST(WindowProgram, TheProgramsLinkNoQtXOrFfmpegAndTheirWindowsDo) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string loaded = LoadedFor(program.path);
        ASSERT_NE(loaded.find("libstdc++"), std::string::npos) << loaded;
        for (const char* library : {"libQt6", "libX11", "libxcb", "libav", "libsw"})
            EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in " << loaded;
        if (!common::testing::HasDesktopPart(program.path)) continue;  // the compute preset's
        const std::filesystem::path window =
            std::string(program.path) + "-window";  // beside it in the build tree
        EXPECT_NE(LoadedFor(window).find("libQt6Widgets"), std::string::npos);
    }
}

/// The program copied alone into bin/ of a fresh folder: nothing beside it, no lib/populace/.
struct AloneProgram {
    explicit AloneProgram(const Program& program) : built(program.path) {
        path = built.Folder() / "bin" / program.name;
        std::filesystem::create_directory(path.parent_path());
        std::filesystem::copy_file(program.path, path);
    }
    ProgramRunner built;
    std::filesystem::path path;
};

// What it refuses without the part it needs beside it, and how the one line starts after
// "<program>: ".
struct MissingCase {
    const char* what;
    std::vector<std::string> args;  // after the program's short run's (or alone for the window)
    bool headless;                  // with the short run's arguments
    std::string says;
};

TEST(WindowProgram, WithoutItsPartsBesideItTheProgramRefusesInOneLineAndRunsAsEver) {
    for (const Program& program : kPrograms) {
        const std::string window = std::string(program.name) + "-window";
        const std::string vary = std::string(program.rounds) + "=1,2";
        const MissingCase cases[] = {
            {"window",
             {"--seed", "3"},
             false,
             "this build has no window: no window program: " + window +
                 " is neither beside the program nor in '"},
            {"jpeg picture",
             {"--picture", "p.jpg", "--stats", "s.csv"},
             true,
             "--picture 'p.jpg': a .jpg picture needs the Qt module (.png needs none): no Qt "
             "module: populace-qt.so is neither beside the program nor in '"},
            {"sweep plot",
             {"--sweep", "--vary", vary, "--seed", "1", "--out", "sweep.csv", "--plot", "p.png"},
             false,
             "--plot 'p.png': the plot needs the Qt module: no Qt module: populace-qt.so is "
             "neither beside the program nor in '"},
        };
        for (const MissingCase& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ": " + c.what);
            const AloneProgram alone(program);
            ProgramRunner run(alone.path);
            const Outcome refused = run(c.headless ? Joined(program.shortRun, c.args) : c.args);
            EXPECT_EQ(refused.status, 2) << refused.err;
            EXPECT_EQ(refused.out, "") << "nothing ran";
            const auto lines = Lines(refused.err);
            ASSERT_EQ(lines.size(), 1u) << refused.err;
            EXPECT_EQ(lines[0].rfind(std::string(program.name) + ": " + c.says, 0), 0u) << lines[0];
            EXPECT_TRUE(run.Folder().Entries().empty()) << "no file of the refused run";
        }
        {
            // A file of the Qt module's name that is no library.
            SCOPED_TRACE(std::string(program.name) + ": no library");
            const AloneProgram alone(program);
            std::ofstream(alone.path.parent_path() / "populace-qt.so") << "not a library\n";
            const Outcome refused =
                ProgramRunner(alone.path)(Joined(program.shortRun, {"--picture", "p.jpg"}));
            EXPECT_EQ(refused.status, 2) << refused.err;
            ASSERT_EQ(Lines(refused.err).size(), 1u) << refused.err;
            EXPECT_NE(refused.err.find("a .jpg picture needs the Qt module (.png needs none): "
                                       "cannot load the Qt module: "),
                      std::string::npos)
                << refused.err;
        }
        const AloneProgram alone(program);
        const Outcome ran =
            ProgramRunner(alone.path)(Joined(program.shortRun, {"--picture", "p.png"}));
        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(ran.out, alone.built(program.shortRun).out);
    }
}

TEST(WindowProgram, TheWindowsProgramNeedsNoModuleForQtsPicturesAndPlots) {
    for (const Program& program : kPrograms) {
        const std::filesystem::path built = std::string(program.path) + "-window";
        if (!common::testing::HasDesktopPart(program.path)) GTEST_SKIP() << "no window built";
        SCOPED_TRACE(program.name);
        // Alone in bin/: no Qt module beside it, and none in lib/populace.
        const ProgramRunner folder(built);
        const std::filesystem::path alone = folder.Folder() / "bin" / built.filename();
        std::filesystem::create_directory(alone.parent_path());
        std::filesystem::copy_file(built, alone);
        const ProgramRunner run(alone);
        const Outcome pictured = run(Joined(program.shortRun, {"--picture", "p.jpg"}));
        ASSERT_EQ(pictured.status, 0) << pictured.err;
        EXPECT_EQ(common::testing::ReadFile(run.Folder() / "p.jpg").substr(0, 3), "\xff\xd8\xff");
        const std::string vary = std::string(program.rounds) + "=1,2";
        const Outcome plotted = run(
            {"--sweep", "--vary", vary, "--seed", "1", "--out", "sweep.csv", "--plot", "p.png"});
        ASSERT_EQ(plotted.status, 0) << plotted.err;
        EXPECT_EQ(common::testing::ReadFile(run.Folder() / "p.png").substr(0, 4), "\x89PNG");
    }
}

TEST(WindowProgram, AskedForTheWindowTheProgramStartsItsWindowsProgramWithItsArguments) {
    // A stand-in for the window's program that says what it was given.
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const AloneProgram alone(program);
        const std::filesystem::path window =
            alone.path.parent_path() / (std::string(program.name) + "-window");
        std::ofstream(window) << "#!/bin/sh\nprintf 'window:%s\\n' \"$@\"\nexit 7\n";
        std::filesystem::permissions(window, std::filesystem::perms::owner_all);
        const Outcome started = ProgramRunner(alone.path)({"--seed", "3"});
        EXPECT_EQ(started.status, 7) << started.err;
        EXPECT_EQ(started.out, "window:--seed\nwindow:3\n");
        EXPECT_EQ(started.err, "");
    }
    // Installed, the window's program is in lib/populace/ beside bin/.
    const Program& program = kPrograms[0];
    const AloneProgram alone(program);
    const std::filesystem::path lib = alone.path.parent_path().parent_path() / "lib" / "populace";
    std::filesystem::create_directories(lib);
    const std::filesystem::path window = lib / (std::string(program.name) + "-window");
    std::ofstream(window) << "#!/bin/sh\necho installed window \"$@\"\n";
    std::filesystem::permissions(window, std::filesystem::perms::owner_all);
    const Outcome started = ProgramRunner(alone.path)({"--seed", "9"});
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_EQ(started.out, "installed window --seed 9\n");
}

}  // namespace
