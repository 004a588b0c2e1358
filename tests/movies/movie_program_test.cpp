// The programs' --movie as a user meets it: each format read back by ffprobe and by FFmpeg's
// decoders, the last frame against --picture of the same seeded run, --movie-every, the caption,
// and no movie under the name after bad input, a failed write or an interrupted run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/record.h"
#include "movie/movie_encoder.h"
#include "movie/testing/movie_reader.h"
#include "testing/subprocess.h"

namespace {

using common::testing::DecodedMovie;
using common::testing::Lines;
using common::testing::Outcome;
using common::testing::ProgramRunner;
using common::testing::ReadMovie;
using common::testing::RunProgram;

// One program under test with a run short enough to record in full. The paths are macros supplied
// by the build.
struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> shortRun;  // a short seeded run
    int frames;                         // rounds or steps of the short run, + 1
};

// A movie also shows the state before the first round, so 6 rounds give 7 frames, and walkflow's 8
// steps give 9.
const Program kNormgrid{"normgrid", NORMGRID_PROGRAM, {"--seed", "4", "--rounds", "6"}, 7};
const Program kSortgrid{
    "sortgrid", SORTGRID_PROGRAM, {"--seed", "5", "--rounds", "6", "--lifetime"}, 7};
const Program kWalkflow{"walkflow", WALKFLOW_PROGRAM, {"--seed", "6", "--steps", "8"}, 9};

// Builds the command line of a short run. It starts with --headless, without which --movie is
// refused, and the test's own options come last.
std::vector<std::string> Args(const Program& program, std::vector<std::string> more) {
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), program.shortRun.begin(), program.shortRun.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

/// What ffprobe says of the movie's video stream: "codec,width,height,frames".
std::string Probe(const std::filesystem::path& movie) {
    // ffprobe decodes the whole stream with -count_frames, and nb_read_frames reports nothing
    // useful without it. The csv option p=0 leaves out the section name, so that the line holds
    // just the values.
    const Outcome probe =
        RunProgram({.program = "/usr/bin/ffprobe",
                    .args = {"-v", "error", "-count_frames", "-select_streams", "v:0",
                             "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                             "-of", "csv=p=0", movie.string()}});
    // An ASSERT cannot be used in a function that returns a value. After a failure the empty
    // string goes back and fails the caller's comparison too.
    EXPECT_EQ(probe.status, 0) << probe.err;
    const auto lines = Lines(probe.out);
    return lines.empty() ? std::string() : lines.front();
}

struct FormatCase {
    // Points at one of the constants above, which outlive the tests.
    const Program* program;
    const char* extension;
    const char* codec;
};

class MovieFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MovieFormats, ShowTheRunFrameByFrame) {
    const FormatCase& c = GetParam();
    const Program& program = *c.program;
    // The runner has a folder of its own, and the relative file names given to the program end up
    // there.
    ProgramRunner run(program.path);
    const std::string movieName = std::string("run.") + c.extension;
    const Outcome outcome = run(Args(program, {"--movie", movieName, "--picture", "end.png"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The files and their records (FILE.json), nothing left over.
    std::vector<std::string> files;
    for (const std::string& entry : run.Folder().Entries())
        if (!entry.ends_with(".json")) files.push_back(entry);
    // The comparison includes the order: end.png comes before run.gif, run.mp4 or run.webm by
    // name.
    EXPECT_EQ(files, (std::vector<std::string>{"end.png", movieName}));
    std::string error;
    const auto record = common::ReadRecord(run.Folder() / (movieName + ".json"), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->program, program.name);
    EXPECT_TRUE(record->seed.has_value());

    const DecodedMovie picture = ReadMovie(run.Folder() / "end.png");
    ASSERT_EQ(picture.frames.size(), 1u) << picture.error;
    // The GIF has the picture's own size, while the other formats are enlarged by kPlanarScale.
    // The literal is turned into a std::string so that the texts are compared, not the pointers.
    const int scale = c.codec == std::string("gif") ? 1 : common::MovieEncoder::kPlanarScale;
    // For the normgrid GIF this expects "gif,W,H,7", with W and H the size of the picture.
    EXPECT_EQ(Probe(run.Folder() / movieName),
              std::string(c.codec) + "," + std::to_string(picture.width * scale) + "," +
                  std::to_string(picture.height * scale) + "," + std::to_string(program.frames));

    const DecodedMovie movie = ReadMovie(run.Folder() / movieName);
    ASSERT_EQ(movie.frames.size(), static_cast<std::size_t>(program.frames)) << movie.error;
    if (scale == 1) {
        // The GIF must reproduce the final picture exactly, pixel for pixel.
        EXPECT_TRUE(movie.frames.back() == picture.frames.front());
    } else {
        // H.264 and VP9 lose detail here, so the last frame is shrunk back to the picture's size
        // and only has to be close. With the usual peak of 255, 35 dB means a root mean square
        // error of about 4.5 levels.
        const auto shown =
            common::testing::Shrink(movie.frames.back(), movie.width, movie.height, scale);
        EXPECT_GE(common::testing::Psnr(picture.frames.front(), shown), 35);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, MovieFormats,
    ::testing::Values(FormatCase{&kNormgrid, "gif", "gif"}, FormatCase{&kSortgrid, "gif", "gif"},
                      FormatCase{&kWalkflow, "gif", "gif"}, FormatCase{&kNormgrid, "mp4", "h264"},
                      FormatCase{&kWalkflow, "mp4", "h264"}, FormatCase{&kSortgrid, "webm", "vp9"}),
    [](const auto& test) {
        // GoogleTest needs unique names made of letters, digits and underscores. Program and
        // extension together, as in normgrid_gif, occur once each in the list.
        return std::string(test.param.program->name) + "_" + test.param.extension;
    });

TEST(Movie, TakesAFrameEveryNRoundsAndTheLast) {
    ProgramRunner run(kNormgrid.path);
    // Rounds 0, 4 and the last, 6.
    const Outcome outcome = run(Args(kNormgrid, {"--movie", "m.gif", "--movie-every", "4"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // 6 is no multiple of 4, so the third frame can come only from the rule that the last round is
    // shown. Without that rule there would be two.
    EXPECT_EQ(ReadMovie(run.Folder() / "m.gif").frames.size(), 3u);
}

TEST(Movie, PutsTheCaptionUnderThePictureAtTheFpsAskedFor) {
    ProgramRunner run(kWalkflow.path);
    const Outcome outcome = run(Args(
        kWalkflow, {"--movie", "m.gif", "--movie-caption", "--fps", "5", "--picture", "p.png"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const DecodedMovie movie = ReadMovie(run.Folder() / "m.gif");
    const DecodedMovie picture = ReadMovie(run.Folder() / "p.png");
    // The strip adds height but no width. Equal widths are also what makes the comparison of the
    // leading pixels below meaningful.
    EXPECT_EQ(movie.width, picture.width);
    EXPECT_GT(movie.height, picture.height);
    EXPECT_NEAR(movie.fps, 5, 0.01);
    // The picture stays as it is above the strip.
    const auto& last = movie.frames.back();
    // The pixels are stored row by row from the top, so the part of the frame as long as the
    // picture is the area above the caption.
    EXPECT_TRUE(
        std::equal(picture.frames.front().begin(), picture.frames.front().end(), last.begin()));
}

// The caption names the run's parameters and never a file the run writes: a movie whose run
// also writes every other output of the program has the same caption, so the same bytes, as
// one whose run writes none.
TEST(Movie, TheCaptionNamesNoOutputFile) {
    const struct {
        const Program& program;
        std::vector<std::string> outputs;
    } kCases[] = {
        {kNormgrid,
         {"--stats", "s.csv", "--picture", "p.png", "--grid", "g.csv", "--grid-every", "2",
          "--every", "2"}},
        {kSortgrid, {"--stats=s.csv", "--grid", "g.npy", "--final"}},
        {kWalkflow, {"--trajectory", "t.csv", "--picture", "p.png"}},
    };
    for (const auto& c : kCases) {
        ProgramRunner run(c.program.path);
        ASSERT_EQ(run(Args(c.program, {"--movie", "alone.gif", "--movie-caption"})).status, 0)
            << c.program.name;
        std::vector<std::string> more = {"--movie", "m.gif", "--movie-caption"};
        more.insert(more.end(), c.outputs.begin(), c.outputs.end());
        const Outcome outcome = run(Args(c.program, more));
        ASSERT_EQ(outcome.status, 0) << c.program.name << ": " << outcome.err;
        const std::string alone = common::testing::ReadFile(run.Folder() / "alone.gif");
        EXPECT_FALSE(alone.empty());
        EXPECT_TRUE(common::testing::ReadFile(run.Folder() / "m.gif") == alone)
            << c.program.name << ": the caption changed with the outputs";
    }
}

TEST(Movie, RefusesBadInputBeforeTheRun) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--headless", "--movie", "m.avi"}, "must end in .mp4, .webm or .gif"},
        {{"--headless", "--movie", "m"}, "must end in .mp4, .webm or .gif"},
        {{"--movie", "m.gif"}, "--movie needs --headless"},
        {{"--headless", "--movie", "missing/m.gif"}, "cannot write the movie to 'missing/m.gif'"},
        {{"--headless", "--movie", "folder.mp4"}, "cannot write the movie to 'folder.mp4'"},
        {{"--headless", "--movie", "m.gif", "--stats", "./m.gif"}, "same file"},
        {{"--headless", "--movie", "m.gif", "--fps", "100"}, "--fps"},
        {{"--headless", "--fps", "5"}, "--fps needs --movie"},
        {{"--headless", "--movie", "m.gif", "--fps", "60"}, "more than a GIF shows"},
        {{"--headless", "--movie", "m.gif", "--movie-size", "10"}, "--movie-size"},
        {{"--headless", "--seed", "123456789", "--movie", "m.gif", "--movie-caption",
          "--movie-size", "64"},
         "the caption does not fit"},
    };
    for (const Program* program : {&kNormgrid, &kSortgrid, &kWalkflow}) {
        for (const Case& c : cases) {
            ProgramRunner run(program->path);
            std::filesystem::create_directory(run.Folder() / "folder.mp4");
            const Outcome outcome = run(c.args);
            EXPECT_EQ(outcome.status, 2) << program->name << " " << c.args.back();
            EXPECT_EQ(outcome.out, "") << "nothing ran";
            const auto lines = Lines(outcome.err);
            ASSERT_EQ(lines.size(), 1u) << outcome.err;
            EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
            EXPECT_EQ(run.Folder().Entries(), std::vector<std::string>{"folder.mp4"});
        }
    }
}

// A large world's movie fits a frame that players take: at most --movie-size (1920 by default)
// on its longer side, the picture taken a pixel a pixel where it fits (a 1000-pixel H.264 frame,
// not 2000), sampled down where not.
TEST(Movie, OfALargeWorldFitsTheFrameSize) {
    struct Case {
        const Program* program;
        std::vector<std::string> args;
        const char* probe;  // codec,width,height,frames
    };
    const Case cases[] = {
        {&kNormgrid, {"--size", "1000", "--movie", "m.mp4"}, "h264,1000,1000,2"},
        {&kNormgrid,
         {"--size", "1000", "--movie", "m.gif", "--movie-size", "960"},
         "gif,960,960,2"},
        {&kSortgrid,
         {"--size", "1000", "--movie", "m.webm", "--movie-size", "600"},
         "vp9,600,600,2"},
    };
    for (const Case& c : cases) {
        ProgramRunner run(c.program->path);
        std::vector<std::string> args{"--headless", "--seed", "1", "--rounds", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = run(args);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(Probe(run.Folder() / c.args[3]), c.probe) << c.args[1];
    }
    // With the caption: within the frame size, both sides even for H.264, the strip under the
    // picture drawn at the frame's own size (its text a quarter of the frame's width or more).
    ProgramRunner run(kNormgrid.path);
    const Outcome outcome = run({"--headless", "--seed", "1", "--rounds", "1", "--size", "1000",
                                 "--movie", "m.mp4", "--movie-caption", "--movie-size", "800"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const DecodedMovie movie = ReadMovie(run.Folder() / "m.mp4");
    ASSERT_EQ(movie.frames.size(), 2u) << movie.error;
    EXPECT_LE(std::max(movie.width, movie.height), 800);
    EXPECT_EQ(movie.width % 2, 0);
    EXPECT_EQ(movie.height % 2, 0);
    EXPECT_GT(movie.height, movie.width) << "the strip under the square picture";
}

// MP4 and WebM writers go back in their file to finish it, which a pipe cannot do: refused
// before the run, in one line of the program's own and none of FFmpeg's.
TEST(Movie, ToAPipeIsRefusedBeforeTheRunUnlessAGif) {
    for (const char* name : {"pipe.mp4", "pipe.webm"}) {
        ProgramRunner run(kNormgrid.path);
        const std::filesystem::path pipe = run.Folder() / name;
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        // Held open here, so that a program that did open it would not wait for a reader.
        const int held = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(held, 0);
        const Outcome outcome = run(Args(kNormgrid, {"--movie", name}));
        close(held);
        EXPECT_EQ(outcome.status, 2) << name;
        EXPECT_EQ(outcome.out, "") << "nothing ran";
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        EXPECT_NE(lines[0].find("is a pipe or a device"), std::string::npos) << lines[0];
        EXPECT_EQ(outcome.err.find("[mp4 @"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find(" @ 0x"), std::string::npos) << outcome.err;
    }
}

// A movie that fails during the run (the file size limit reached) ends the run there, with one
// line and status 1, not after the run's last round or step.
TEST(Movie, AFailureDuringTheRunEndsItAtOnce) {
    struct Case {
        const Program* program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {&kNormgrid, {"--headless", "--seed", "1", "--rounds", "3000", "--movie", "m.mp4"}},
        {&kWalkflow, {"--headless", "--seed", "1", "--steps", "3000", "--movie", "m.gif"}},
    };
    for (const Case& c : cases) {
        ProgramRunner run(c.program->path);
        std::vector<std::string> args{"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                                      c.program->path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        common::testing::Invocation invocation = run.For({});
        invocation.program = "/bin/sh";
        invocation.args = args;
        const Outcome outcome = RunProgram(invocation);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        EXPECT_NE(lines[0].find("writing the movie to 'm."), std::string::npos) << lines[0];
        // The log of the whole run has a line or more for each of its 3000 rounds or steps.
        EXPECT_LT(Lines(outcome.out).size(), 1000u) << c.program->name;
        EXPECT_TRUE(run.Folder().Entries().empty());
    }
}

TEST(Movie, AWriteThatFailsLeavesNoMovie) {
    // A file size limit of 1 KiB (the shell's ulimit counts 512-byte blocks): the movie cannot
    // be written to its end. The signal of the limit is ignored, so the write fails instead.
    for (const Program* program : {&kNormgrid, &kWalkflow}) {
        ProgramRunner run(program->path);
        // An ignored signal stays ignored across exec, so the program sees a write error instead
        // of being killed. With sh -c the first argument after the command becomes $0, here the
        // program's path, and the rest are its arguments. exec replaces the shell, so the status
        // is the program's own.
        std::string command = "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"";
        std::vector<std::string> args{"-c", command, program->path};
        for (const std::string& arg : Args(*program, {"--movie", "m.gif"})) args.push_back(arg);
        // Takes the runner's settings for a run, then puts the shell in place of the program.
        common::testing::Invocation invocation = run.For({});
        invocation.program = "/bin/sh";
        invocation.args = args;
        const Outcome outcome = RunProgram(invocation);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        EXPECT_NE(lines[0].find("writing the movie to 'm.gif' failed"), std::string::npos)
            << lines[0];
        EXPECT_TRUE(run.Folder().Entries().empty());
    }
}

TEST(Movie, AnInterruptedRunLeavesNoMovie) {
    for (const int signal : {SIGINT, SIGTERM}) {
        ProgramRunner run(kWalkflow.path);
        const std::filesystem::path folder = run.Folder().Path();
        // A long run, stopped once its movie is under way.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it neither runs the test program's exit handlers nor
        // flushes output buffers copied from the parent. It changes folder itself, which keeps the
        // parent's working folder as it was.
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            freopen("/dev/null", "w", stdout);
            execl(WALKFLOW_PROGRAM, WALKFLOW_PROGRAM, "--headless", "--seed", "1", "--steps",
                  "100000", "--movie", "m.webm", static_cast<char*>(nullptr));
            // Reached only when execl fails. Exit status 127 is no death by signal, so the check
            // below reports it.
            _exit(127);
        }
        // Waits (without a fixed sleep) for the movie's partial file to appear.
        bool started = false;
        // Gives up after 20000 tries with a pause of 1 ms each, at least 20 seconds.
        for (int i = 0; i < 20000 && !started; ++i) {
            for (const auto& entry : run.Folder().Entries())
                started = started || entry == "m.webm.partial";
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Not an ASSERT: leaving here would skip the kill and the wait, and the long run would go
        // on without its parent.
        EXPECT_TRUE(started);
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The program has to die of the signal itself. An ordinary exit, even with an error
        // status, fails here, because a calling shell could not tell that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // Read after waitpid, when the child can no longer write. The partial file has to be gone
        // as well.
        EXPECT_EQ(run.Folder().Entries(), std::vector<std::string>{}) << "signal " << signal;
    }
}

}  // namespace
