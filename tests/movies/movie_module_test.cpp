// The movie module as the programs meet it: loaded for a movie only (the programs link none of
// FFmpeg's libraries), and a program without it refuses a movie in one line before the run and
// runs as ever without one.
#include <gtest/gtest.h>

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
};

const Program kPrograms[] = {
    {"normgrid", NORMGRID_PROGRAM, {"--headless", "--seed", "4", "--rounds", "6"}},
    {"sortgrid", SORTGRID_PROGRAM, {"--headless", "--seed", "5", "--rounds", "6"}},
    {"walkflow", WALKFLOW_PROGRAM, {"--headless", "--seed", "6", "--steps", "8"}},
};

const char* const kFfmpegLibraries[] = {"libavcodec", "libavformat", "libswscale", "libavutil",
                                        "libswresample"};

/// What the dynamic loader would load for `file`, as ldd lists it.
std::string LoadedFor(const std::filesystem::path& file) {
    const Outcome listed = RunProgram({.program = "/usr/bin/ldd", .args = {file.string()}});
    EXPECT_EQ(listed.status, 0) << listed.err;
    return listed.out;
}

TEST(MovieModule, TheProgramsLoadNoFfmpegUntilAMovieIsAskedFor) {
    for (const Program& program : kPrograms) {
        const std::string loaded = LoadedFor(program.path);
        ASSERT_NE(loaded.find("libstdc++"), std::string::npos) << loaded;
        for (const char* library : kFfmpegLibraries)
            EXPECT_EQ(loaded.find(library), std::string::npos) << program.name << ": " << library;
    }
    // The module beside the programs is where FFmpeg is.
    const std::filesystem::path module =
        std::filesystem::path(kPrograms[0].path).parent_path() / "populace-movie.so";
    const std::string loaded = LoadedFor(module);
    for (const char* library : {"libavcodec", "libavformat", "libswscale", "libavutil"})
        EXPECT_NE(loaded.find(library), std::string::npos) << library << " in " << loaded;
}

// The program alone in a bin/ folder of its own (nothing beside it, no lib/populace/), or beside
// a file of the module's name that is no library.
struct MissingCase {
    const char* what;
    const char* besideIt;  // the content of bin/populace-movie.so, or nullptr for none
    const char* says;      // how the one line goes on after "cannot write the movie to 'm.gif': "
};

const MissingCase kMissing[] = {
    {"missing", nullptr, "no movie module: populace-movie.so is neither beside the program nor in"},
    {"no library", "not a library\n", "cannot load the movie module: "},
};

TEST(MovieModule, WithoutItAMovieIsRefusedInOneLineAndARunWithoutOneIsAsEver) {
    for (const MissingCase& c : kMissing) {
        for (const Program& program : kPrograms) {
            SCOPED_TRACE(std::string(program.name) + ", module " + c.what);
            ProgramRunner built(program.path);
            const std::filesystem::path alone = built.Folder() / "bin" / program.name;
            std::filesystem::create_directory(alone.parent_path());
            std::filesystem::copy_file(program.path, alone);
            if (c.besideIt != nullptr) {
                std::ofstream(alone.parent_path() / "populace-movie.so") << c.besideIt;
            }
            ProgramRunner run(alone);
            std::vector<std::string> withMovie = program.shortRun;
            for (const char* arg : {"--movie", "m.gif", "--stats", "s.csv"})
                withMovie.push_back(arg);
            const Outcome refused = run(withMovie);
            EXPECT_EQ(refused.status, 2) << refused.err;
            EXPECT_EQ(refused.out, "") << "nothing ran";
            const auto lines = Lines(refused.err);
            ASSERT_EQ(lines.size(), 1u) << refused.err;
            const std::string start =
                std::string(program.name) + ": cannot write the movie to 'm.gif': " + c.says;
            EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
            EXPECT_TRUE(run.Folder().Entries().empty()) << "no file of the refused run";

            const Outcome ran = run(program.shortRun);
            ASSERT_EQ(ran.status, 0) << ran.err;
            EXPECT_EQ(ran.err, "");
            EXPECT_EQ(ran.out, built(program.shortRun).out);
        }
    }
}

}  // namespace
