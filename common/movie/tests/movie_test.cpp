// Movies written and read back: each format holds the frames it was given (a GIF exactly, H.264
// and VP9 closely), a frame every N rounds and always the last, the caption strip, and no file
// under the name when anything fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "canvas/canvas.h"
#include "cli/command_line.h"
#include "movie/caption_strip.h"
#include "movie/movie_copy.h"
#include "movie/movie_encoder.h"
#include "movie/movie_format.h"
#include "movie/movie_frame.h"
#include "movie/movie_writer.h"
#include "movie/run_movie.h"
#include "movie/testing/movie_reader.h"
#include "testing/subprocess.h"

namespace common {
namespace {

using testing::DecodedMovie;
using testing::ReadMovie;
using testing::TempFolder;

TEST(MovieFormat, ComesFromTheExtension) {
    struct Case {
        const char* path;
        std::optional<MovieFormat> format;
    };
    // Only the last extension of the file name counts, in either case: a dot in a folder's name
    // does not, and neither does an earlier ".gif". A bare ".mp4" is accepted, although
    // std::filesystem would see a name without an extension there.
    const Case cases[] = {
        {"run.mp4", MovieFormat::kMp4}, {"a/b.c/run.webm", MovieFormat::kWebm},
        {"RUN.GIF", MovieFormat::kGif}, {"run.gif.png", std::nullopt},
        {"run", std::nullopt},          {"a.mp4/run", std::nullopt},
        {"run.avi", std::nullopt},      {".mp4", MovieFormat::kMp4},
    };
    for (const Case& c : cases) EXPECT_EQ(MovieFormatOf(c.path), c.format) << c.path;
}

/// Frame `i` of a small moving picture in a few colours, as the programs draw them.
Canvas TestPicture(int width, int height, int i) {
    Canvas canvas(width, height);
    canvas.SetBrush(colours::kWhite);
    canvas.Fill();
    canvas.SetPen(colours::kBlack);
    canvas.SetBrush(colours::kRed);
    // Everything moves with `i`: the ellipse goes one pixel right, the rectangle's top one pixel
    // up, its colour alternates and the line tilts. Neighbouring frames therefore differ, and a
    // dropped or repeated one shows in the comparison.
    canvas.Ellipse(2 + i, 3, 18 + i, 19);
    canvas.SetBrush(i % 2 == 0 ? colours::kBlue : colours::kLime);
    canvas.Rectangle(width / 2, height / 2 - i, width - 2, height - 2);
    canvas.MoveTo(0, i);
    canvas.LineTo(width, height - i);
    return canvas;
}

// Copies the canvas row after row without gaps, the layout of DecodedMovie::frames, so the two
// vectors compare directly.
std::vector<std::uint32_t> PixelsOf(const Canvas& canvas) {
    return {canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height()};
}

/// The top-left `width` x `height` pixels of a decoded frame `stride` pixels wide.
std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& frame, int stride, int width,
                                int height) {
    // Rows start `stride` pixels apart, so each is copied on its own. `width` must not exceed
    // `stride`, and the frame must have at least `height` rows.
    std::vector<std::uint32_t> cropped;
    for (int y = 0; y < height; ++y)
        cropped.insert(cropped.end(), frame.begin() + y * stride,
                       frame.begin() + y * stride + width);
    return cropped;
}

struct FormatCase {
    // Serves as the file name in the temporary folder and, with its dots replaced, as the test's
    // name.
    const char* name;
    MovieFormat format;
    const char* codec;
    int width, height;  // of the pictures
    // The size expected in the file: twice the picture's for H.264 and VP9, the same for a GIF.
    int encodedWidth, encodedHeight;
};

class MovieFormats : public ::testing::TestWithParam<FormatCase> {};

// Writes seven pictures, reads the file back and compares frame by frame, so a wrong count, order
// or content fails.
TEST_P(MovieFormats, HoldTheFramesGiven) {
    const FormatCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / c.name;
    constexpr int kFrames = 7;
    std::vector<Canvas> pictures;
    {
        // The writer has a block of its own, so it is destroyed before the folder is listed: after
        // a successful Finish its destructor must leave the movie in place.
        MovieWriter writer(path, c.format, 10);
        std::string error;
        ASSERT_TRUE(writer.Open(error)) << error;
        for (int i = 0; i < kFrames; ++i) {
            pictures.push_back(TestPicture(c.width, c.height, i));
            writer.AddFrame(pictures.back().Bits(), c.width, c.height, c.width);
        }
        ASSERT_TRUE(writer.Finish(error)) << error;
    }
    // The finished movie is the only entry, so no partial file remains beside it.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{c.name});
    const DecodedMovie movie = ReadMovie(path);
    ASSERT_EQ(movie.error, "");
    EXPECT_EQ(movie.codec, c.codec);
    EXPECT_EQ(movie.width, c.encodedWidth);
    EXPECT_EQ(movie.height, c.encodedHeight);
    // The tolerance can be this tight even for a GIF, which keeps delays in hundredths of a
    // second: 10 frames a second are exactly 10 hundredths each.
    EXPECT_NEAR(movie.fps, 10, 1e-9);
    // Must stop the test on failure, because the loop below indexes the decoded frames up to
    // kFrames.
    ASSERT_EQ(movie.frames.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        const auto& frame = movie.frames[static_cast<std::size_t>(i)];
        if (c.format == MovieFormat::kGif) {
            // EXPECT_TRUE on the comparison, instead of EXPECT_EQ, keeps a failure from printing
            // lists of pixels.
            EXPECT_TRUE(frame == PixelsOf(pictures[static_cast<std::size_t>(i)])) << "frame " << i;
        } else {
            // Brings the doubled frame back to the picture's size, 126 x 94 to 63 x 47; Psnr
            // returns 0 for pictures of different sizes.
            const auto shown =
                testing::Shrink(frame, movie.width, movie.height, MovieEncoder::kPlanarScale);
            // 35 dB allows a mean squared error of about 20.6, that is a typical deviation of 4.5
            // levels out of 255 in a sample.
            EXPECT_GE(testing::Psnr(PixelsOf(pictures[static_cast<std::size_t>(i)]), shown), 35)
                << "frame " << i;
        }
    }
}

// The odd sizes show that no row or column is lost: 63 x 47 becomes 126 x 94 in the doubled
// formats and stays as it is in a GIF.
INSTANTIATE_TEST_SUITE_P(
    Each, MovieFormats,
    ::testing::Values(FormatCase{"even.mp4", MovieFormat::kMp4, "h264", 64, 48, 128, 96},
                      FormatCase{"odd.mp4", MovieFormat::kMp4, "h264", 63, 47, 126, 94},
                      FormatCase{"odd.webm", MovieFormat::kWebm, "vp9", 63, 47, 126, 94},
                      FormatCase{"odd.gif", MovieFormat::kGif, "gif", 63, 47, 63, 47}),
    [](const auto& test) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must be
        // unique: "odd.mp4" becomes "odd_mp4", and the kept extension tells it from "odd_gif".
        std::string name = test.param.name;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

/// Writes a GIF recording of `frames` pictures of 63 x 47 to `path`, as the window's Record does.
void RecordGif(const std::string& path, int frames) {
    MovieWriter writer(path, MovieFormat::kGif, 10);
    std::string error;
    ASSERT_TRUE(writer.Open(error)) << error;
    for (int i = 0; i < frames; ++i) {
        const Canvas picture = TestPicture(63, 47, i);
        writer.AddFrame(picture.Bits(), 63, 47, 63);
    }
    ASSERT_TRUE(writer.Finish(error)) << error;
}

// Save movie...: a recording saved as a GIF is the same file; as MP4 or WebM it is encoded again
// with every frame.
TEST(SaveMovieAs, CopiesAGifAndEncodesTheOtherFormats) {
    TempFolder folder;
    const std::string recording = folder / "recording.gif";
    RecordGif(recording, 5);
    for (const auto& [name, format, codec] :
         {std::tuple{"copy.gif", MovieFormat::kGif, "gif"},
          std::tuple{"again.mp4", MovieFormat::kMp4, "h264"},
          std::tuple{"again.webm", MovieFormat::kWebm, "vp9"}}) {
        std::string error;
        ASSERT_TRUE(SaveMovieAs(recording, folder / name, format, 25, error))
            << name << ": " << error;
        const DecodedMovie movie = ReadMovie(folder / name);
        EXPECT_EQ(movie.codec, codec) << name;
        EXPECT_EQ(movie.frames.size(), 5u) << name;
        if (format == MovieFormat::kGif) {
            EXPECT_EQ(movie.frames, ReadMovie(recording).frames);
        } else {
            EXPECT_NEAR(movie.fps, 25, 1e-9) << name;
        }
    }
}

// A recording too wide to double is saved a pixel a pixel, in a frame players take.
TEST(SaveMovieAs, KeepsAWideRecordingWithinTheFrameSize) {
    TempFolder folder;
    const std::string recording = folder / "wide.gif";
    {
        MovieWriter writer(recording, MovieFormat::kGif, 10);
        std::string error;
        ASSERT_TRUE(writer.Open(error)) << error;
        for (int i = 0; i < 2; ++i) {
            const Canvas picture = TestPicture(1200, 40, i);
            writer.AddFrame(picture.Bits(), 1200, 40, 1200);
        }
        ASSERT_TRUE(writer.Finish(error)) << error;
    }
    std::string error;
    ASSERT_TRUE(SaveMovieAs(recording, folder / "wide.mp4", MovieFormat::kMp4, 10, error)) << error;
    const DecodedMovie movie = ReadMovie(folder / "wide.mp4");
    EXPECT_EQ(movie.width, 1200);
    EXPECT_EQ(movie.height, 40);
    EXPECT_EQ(movie.frames.size(), 2u);
}

// A recording that is gone or is no movie: one reason, and nothing under the name.
TEST(SaveMovieAs, SaysWhyARecordingCannotBeReadAndLeavesNothing) {
    TempFolder folder;
    std::ofstream(folder / "text.gif") << "not a movie\n";
    for (const char* recording : {"missing.gif", "text.gif"}) {
        std::string error;
        EXPECT_FALSE(
            SaveMovieAs(folder / recording, folder / "saved.mp4", MovieFormat::kMp4, 25, error))
            << recording;
        EXPECT_EQ(error.rfind("cannot read the recording: ", 0), 0u) << recording << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(folder / "saved.mp4")) << recording;
        EXPECT_FALSE(std::filesystem::exists(folder / "saved.mp4.partial")) << recording;
    }
}

// Three ways for a movie to come to nothing share one folder, which must be empty once all three
// writers are destroyed.
TEST(MovieWriter, LeavesNoFileWhenItFails) {
    TempFolder folder;
    {  // a frame of another size fails the movie
        MovieWriter writer(folder / "sizes.gif", MovieFormat::kGif, 10);
        std::string error;
        ASSERT_TRUE(writer.Open(error));
        const Canvas small(8, 8), large(10, 8);
        writer.AddFrame(small.Bits(), 8, 8, 8);
        writer.AddFrame(large.Bits(), 10, 8, 10);
        // AddFrame's outcome is not looked at above; a frame that does not fit has to be reported
        // here at the latest.
        EXPECT_FALSE(writer.Finish(error));
        EXPECT_NE(error.find("size"), std::string::npos) << error;
    }
    {  // a movie without frames is no movie
        MovieWriter writer(folder / "empty.mp4", MovieFormat::kMp4, 10);
        std::string error;
        // Opening succeeds, so it is Finish that must notice that no frame came.
        ASSERT_TRUE(writer.Open(error));
        EXPECT_FALSE(writer.Finish(error));
    }
    {  // abandoned half-way
        // Finish is not called here, so removing the partial file is left to the writer's
        // destructor.
        MovieWriter writer(folder / "dropped.webm", MovieFormat::kWebm, 10);
        std::string error;
        ASSERT_TRUE(writer.Open(error));
        const Canvas picture = TestPicture(32, 32, 0);
        writer.AddFrame(picture.Bits(), 32, 32, 32);
    }
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(MovieWriter, RefusesAPathItCannotWrite) {
    TempFolder folder;
    // A folder stands where the movie should go; the other path fails because its parent folder
    // does not exist.
    std::filesystem::create_directory(folder / "taken.gif");
    for (const std::string& path :
         {(folder / "missing" / "m.gif").string(), (folder / "taken.gif").string()}) {
        MovieWriter writer(path, MovieFormat::kGif, 10);
        std::string error;
        EXPECT_FALSE(writer.Open(error)) << path;
        EXPECT_FALSE(error.empty());
    }
    // The folder that was in the way survives, and no partial file was left next to it.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken.gif"});
}

TEST(MovieEncoder, ReportsAWriteThatFails) {
    // /dev/full takes the file's opening but no byte of it.
    MovieEncoder encoder(MovieFormat::kGif, 16, 16, 10);
    std::string error;
    // Buffering decides when the first bytes reach the device, so opening, encoding or finishing
    // may be the step that fails. The chain stops at the first failure, and only the overall
    // outcome is checked.
    bool written = encoder.Open("/dev/full", error);
    const Canvas picture = TestPicture(16, 16, 0);
    for (int i = 0; written && i < 3; ++i) written = encoder.Encode(picture.Bits(), 16, error);
    if (written) written = encoder.Finish(error);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
}

// FFmpeg's own lines ("[mp4 @ 0x...] ...") stay off standard error; the reason they give is in
// the encoder's one message.
TEST(MovieEncoder, KeepsFfmpegsLogOffStandardErrorAndItsReasonInTheMessage) {
    TempFolder folder;
    const std::string pipe = folder / "pipe.mp4";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int held = open(pipe.c_str(), O_RDWR | O_NONBLOCK);  // so that opening it never waits
    ASSERT_GE(held, 0);
    MovieEncoder encoder(MovieFormat::kMp4, 16, 16, 10);
    std::string error;
    ::testing::internal::CaptureStderr();
    const bool opened = encoder.Open(pipe, error);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    close(held);
    EXPECT_FALSE(opened);
    EXPECT_EQ(logged, "");
    EXPECT_NE(error.find("seekable"), std::string::npos) << error;
}

TEST(MovieWriter, WritesToThePartialFileUntilFinished) {
    TempFolder folder;
    const std::string path = folder / "out.gif";
    MovieWriter writer(path, MovieFormat::kGif, 10);
    std::string error;
    ASSERT_TRUE(writer.Open(error)) << error;
    // Between Open and Finish the movie exists only under the partial name, so nobody can take a
    // half-written file for a finished one.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.gif.partial"});
    const Canvas picture = TestPicture(16, 16, 0);
    writer.AddFrame(picture.Bits(), 16, 16, 16);
    ASSERT_TRUE(writer.Finish(error)) << error;
    // Finish leaves the final name alone in the folder: the partial file is gone, not copied.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.gif"});
}

TEST(CaptionStrip, WrapsTheParametersToItsWidth) {
    // 100 pixels hold 15 characters a line: the name, the progress, one parameter a line.
    const CaptionStrip strip(100, "normgrid", "rounds 50  pmutation 0.1  dimsize 10");
    // Five lines: the name, the progress and three parameters, as "rounds 50  pmutation 0.1" has
    // 24 characters and 15 fit. The height is the top margin of 3, four line steps, the last
    // line's 7 pixels of glyph and the bottom margin of 3.
    EXPECT_EQ(strip.Height(), 3 + 4 * CaptionStrip::kLineHeight + 7 + 3);
    // Zero is neither ink nor paper, so a pixel that Draw leaves out can be told from a painted
    // one.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(100 * strip.Height()), 0);
    strip.Draw(pixels.data(), 100, "round 7");
    // Paper everywhere, ink in each line's first glyph.
    const auto ink = [&](int left, int top, int width, int height) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                count += pixels[static_cast<std::size_t>(y * 100 + x)] == 0xFF000000u;
        return count;
    };
    EXPECT_EQ(ink(0, 0, 100, 3), 0);
    for (int line = 0; line < 5; ++line)
        EXPECT_GT(ink(3, 3 + line * CaptionStrip::kLineHeight, 5, 7), 0);
    // The bottom right corner is white, so the paper reaches the end of the buffer.
    EXPECT_EQ(pixels.back(), 0xFFFFFFFFu);
    // 200 pixels hold 32: the name and the progress on one line, two parameters on the next.
    EXPECT_EQ(CaptionStrip(200, "normgrid", "rounds 50  pmutation 0.1  dimsize 10").Height(),
              3 + 2 * CaptionStrip::kLineHeight + 7 + 3);
    // Empty parameters add no line: the name alone gives 3 + 7 + 3 = 13 pixels.
    EXPECT_EQ(CaptionStrip(200, "walkflow", "").Height(), 3 + 7 + 3);
}

// The caption's font: the descenders of g, j, p, q and y (and of upper-case letters, drawn as
// lower-case ones) reach below the baseline (the seventh row of a line), other letters stay
// above it, at every scale, and the strip's last line keeps its descenders inside the strip.
TEST(CaptionStrip, DrawsDescendersBelowTheBaseline) {
    struct Case {
        char letter;
        bool descends;
    };
    const Case cases[] = {{'g', true}, {'j', true},  {'p', true},  {'q', true},  {'y', true},
                          {'P', true}, {'a', false}, {'o', false}, {'d', false}, {'t', false}};
    for (const int scale : {1, 3}) {
        for (const Case& c : cases) {
            // The letter is the program's name; the progress stands far to its right.
            constexpr int kWidth = 200;
            const CaptionStrip strip(kWidth * scale, std::string(1, c.letter), "", scale);
            const int width = strip.Width();
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * strip.Height()));
            strip.Draw(pixels.data(), width, "");
            const auto ink = [&](int top, int rows) {
                int count = 0;
                for (int y = top * scale; y < (top + rows) * scale; ++y)
                    for (int x = 3 * scale; x < 8 * scale; ++x)
                        count += pixels[static_cast<std::size_t>(y * width + x)] == 0xFF000000u;
                return count;
            };
            // Rows 3 to 9 are the glyph above its baseline, 10 and 11 under it.
            EXPECT_GT(ink(3, 7), 0) << c.letter << " at scale " << scale;
            EXPECT_EQ(ink(10, 2) > 0, c.descends) << c.letter << " at scale " << scale;
            EXPECT_GE(strip.Height(), 12 * scale) << "the descenders are inside the strip";
        }
    }
    // The last line of a strip: its descenders inside, a row of paper under them.
    const CaptionStrip strip(100, "normgrid", "gravity yes");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(100 * strip.Height()));
    strip.Draw(pixels.data(), 100, "round 1");
    const auto row = [&](int y) {
        return std::vector<std::uint32_t>(pixels.begin() + y * 100, pixels.begin() + y * 100 + 100);
    };
    const auto blank = std::vector<std::uint32_t>(100, 0xFFFFFFFFu);
    EXPECT_NE(row(strip.Height() - 2), blank);
    EXPECT_EQ(row(strip.Height() - 1), blank);
}

TEST(CaptionStrip, GrowsWithItsScale) {
    const CaptionStrip small(400, "normgrid", "rounds 50  pmutation 0.1  dimsize 10");
    const CaptionStrip large(1600, "normgrid", "rounds 50  pmutation 0.1  dimsize 10", 4);
    EXPECT_EQ(large.Height(), 4 * small.Height()) << "the same lines, four times the size";
}

// The frame of a movie: a default picture keeps its frame (an H.264 or VP9 frame doubled), a
// picture too large to double is taken a pixel a pixel, a larger one sampled down to the
// longest side allowed, its shape kept and a 4:2:0 frame's sides even.
TEST(MovieFrame, IsCappedOnItsLongerSide) {
    struct Case {
        MovieFormat format;
        int width, height, maxSide;
        int encodedWidth, encodedHeight, encoderScale;
    };
    const Case cases[] = {
        {MovieFormat::kGif, 400, 400, 1920, 400, 400, 1},  // the original world
        {MovieFormat::kMp4, 400, 400, 1920, 800, 800, 2},
        {MovieFormat::kWebm, 400, 500, 1920, 800, 1000, 2},  // walkflow's corridor
        {MovieFormat::kMp4, 960, 960, 1920, 1920, 1920, 2},
        {MovieFormat::kMp4, 1000, 1000, 1920, 1000, 1000, 1},  // every cell, a pixel each
        {MovieFormat::kMp4, 1001, 1001, 1920, 1002, 1002, 1},
        {MovieFormat::kGif, 1001, 1001, 1920, 1001, 1001, 1},
        {MovieFormat::kMp4, 2000, 2000, 1920, 1920, 1920, 1},  // the largest world
        {MovieFormat::kGif, 2000, 2000, 1920, 1920, 1920, 1},
        {MovieFormat::kWebm, 4000, 2000, 1920, 1920, 960, 1},
        {MovieFormat::kGif, 2000, 2000, 1001, 1001, 1001, 1},
        {MovieFormat::kMp4, 2000, 2000, 1001, 1000, 1000, 1},
        {MovieFormat::kMp4, 400, 400, 700, 400, 400, 1},
        {MovieFormat::kGif, 400, 500, 64, 51, 64, 1},
    };
    for (const Case& c : cases) {
        const auto frame = PlanMovieFrame(c.format, c.width, c.height, c.maxSide);
        ASSERT_TRUE(frame) << c.width << " at most " << c.maxSide;
        EXPECT_EQ(frame->EncodedWidth(), c.encodedWidth) << c.width << " at most " << c.maxSide;
        EXPECT_EQ(frame->EncodedHeight(), c.encodedHeight) << c.width << " at most " << c.maxSide;
        EXPECT_EQ(frame->encoderScale, c.encoderScale) << c.width << " at most " << c.maxSide;
        EXPECT_EQ(frame->captionHeight, 0);
    }
}

TEST(MovieFrame, KeepsTheCaptionReadableAndInsideTheCap) {
    // A caption of three lines, as CaptionStrip draws it at a scale.
    const CaptionHeight caption = [](int, int scale) { return scale * 33; };
    struct Case {
        MovieFormat format;
        int side, maxSide;
        int captionScale;  // in the encoded frame's pixels
    };
    const Case cases[] = {
        {MovieFormat::kGif, 400, 1920, 1},  {MovieFormat::kMp4, 400, 1920, 2},
        {MovieFormat::kGif, 1000, 1920, 2}, {MovieFormat::kMp4, 2000, 1920, 4},
        {MovieFormat::kGif, 2000, 1920, 4}, {MovieFormat::kWebm, 2000, 1000, 2},
    };
    for (const Case& c : cases) {
        const auto frame = PlanMovieFrame(c.format, c.side, c.side, c.maxSide, caption);
        ASSERT_TRUE(frame) << c.side;
        EXPECT_EQ(frame->captionScale * frame->encoderScale, c.captionScale) << c.side;
        EXPECT_EQ(frame->height, frame->pictureHeight + frame->captionHeight) << c.side;
        EXPECT_LE(std::max(frame->EncodedWidth(), frame->EncodedHeight()), c.maxSide) << c.side;
        EXPECT_GE(frame->captionHeight, 33 * frame->captionScale) << c.side;
        if (c.format != MovieFormat::kGif) {
            EXPECT_EQ(frame->EncodedWidth() % 2, 0) << c.side;
            EXPECT_EQ(frame->EncodedHeight() % 2, 0) << c.side;
        }
    }
    // The default movie keeps its frame: the strip as it always was, doubled.
    const auto original = PlanMovieFrame(MovieFormat::kMp4, 400, 400, 1920, caption);
    EXPECT_EQ(original->EncodedHeight(), 2 * (400 + 33));
    // A caption with no room left for the picture is no frame.
    EXPECT_FALSE(PlanMovieFrame(MovieFormat::kGif, 400, 400, 64,
                                [](int width, int) { return 6400 / width; }));
}

// Sampling takes whole pixels: no colour of a frame is a blend, every cell at least as wide as
// the step stays, and cells of one pixel are dropped evenly.
TEST(MovieFrame, SamplesWholePixelsKeepingEveryCellAsWideAsTheStep) {
    struct Case {
        int cells, pitch, frameSide;
    };
    const Case cases[] = {{34, 3, 40}, {100, 4, 100}, {50, 8, 150}, {2000, 1, 1920}};
    for (const Case& c : cases) {
        const int side = c.cells * c.pitch;
        // A row of cells, each its own colour (its index).
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(side));
        for (int x = 0; x < side; ++x)
            picture[static_cast<std::size_t>(x)] = 0xFF000000u | x / c.pitch;
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(c.frameSide));
        SamplePicture(picture.data(), side, 1, side, frame.data(), c.frameSide, 1, c.frameSide);
        const std::set<std::uint32_t> shown(frame.begin(), frame.end());
        const int kept = std::min(c.cells, c.frameSide);
        EXPECT_EQ(static_cast<int>(shown.size()), kept) << c.cells << " cells of " << c.pitch;
        EXPECT_TRUE(std::is_sorted(frame.begin(), frame.end()));
        // Never two cells dropped side by side when fewer than half go.
        for (std::size_t x = 1; x < frame.size(); ++x)
            EXPECT_LE(frame[x] - frame[x - 1], 2u) << c.cells << " at " << x;
    }
}

/// A run's movie as the command line asks for it.
MovieOptions Options(const std::string& path, double every, bool caption) {
    MovieOptions options;
    options.path = path;
    options.every = every;
    options.fps = 10;
    options.caption = caption;
    return options;
}

TEST(RunMovie, TakesTheStartEveryNthRoundAndTheLast) {
    struct Case {
        int rounds;
        int every;
        std::vector<int> taken;
    };
    // Seven rounds with every third taken give 0, 3 and 6, then 7 as the last. With six rounds the
    // last is already among those taken and must not appear twice. When the interval is longer
    // than the run, only start and end remain.
    const Case cases[] = {
        {5, 1, {0, 1, 2, 3, 4, 5}}, {7, 3, {0, 3, 6, 7}}, {6, 3, {0, 3, 6}}, {2, 10, {0, 2}}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder / "run.gif";
        // Without a caption a decoded frame is the bare picture and can be compared exactly.
        RunMovie movie("normgrid", Options(path, c.every, false), "round", "");
        std::ostringstream err;
        ASSERT_TRUE(movie.Open(err));
        std::vector<Canvas> pictures;
        // Round 0 is the start, before any round has run. RoundDone is told of every round and
        // does the choosing itself.
        for (int round = 0; round <= c.rounds; ++round) {
            pictures.push_back(TestPicture(40, 30, round));
            movie.RoundDone(pictures.back(), round);
        }
        // Finish gets the last picture again, so that it can add a final round the interval
        // skipped.
        ASSERT_EQ(movie.Finish(pictures.back(), err), 0) << err.str();
        const DecodedMovie decoded = ReadMovie(path);
        ASSERT_EQ(decoded.frames.size(), c.taken.size()) << c.rounds << " every " << c.every;
        // Pictures are indexed by round: in the case of 7 rounds, frame 3 must equal picture 7.
        for (std::size_t i = 0; i < c.taken.size(); ++i)
            EXPECT_TRUE(decoded.frames[i] ==
                        PixelsOf(pictures[static_cast<std::size_t>(c.taken[i])]));
    }
}

TEST(RunMovie, PutsTheCaptionUnderThePicture) {
    TempFolder folder;
    const std::string path = folder / "run.gif";
    RunMovie movie("sortgrid", Options(path, 1, true), "round", "rounds 2");
    std::ostringstream err;
    ASSERT_TRUE(movie.Open(err));
    const Canvas picture = TestPicture(60, 40, 0);
    // The same picture goes in for both rounds, so a difference between the two frames can only
    // come from the caption.
    movie.RoundDone(picture, 0);
    movie.RoundDone(picture, 1);
    std::string completed;
    // Set before Finish, which must call it with the movie's final path.
    movie.OnComplete([&](const std::string& done) { completed = done; });
    ASSERT_EQ(movie.Finish(picture, err), 0);
    EXPECT_EQ(completed, path);
    const DecodedMovie decoded = ReadMovie(path);
    // Built from the same width, name and parameters as the movie's own strip, to give the height
    // expected below the picture.
    const CaptionStrip strip(60, "sortgrid", "rounds 2");
    // Round 1 was already taken, so Finish adds no third frame.
    ASSERT_EQ(decoded.frames.size(), 2u);
    EXPECT_EQ(decoded.height, 40 + strip.Height());
    EXPECT_TRUE(Crop(decoded.frames[0], 60, 60, 40) == PixelsOf(picture));
    // The round number differs between the frames, the picture does not.
    EXPECT_FALSE(decoded.frames[0] == decoded.frames[1]);
}

TEST(RunMovie, SaysWhenItCannotBeWritten) {
    TempFolder folder;
    RunMovie movie("walkflow", Options(folder / "no" / "m.mp4", 1, false), "step", "");
    std::ostringstream err;
    EXPECT_FALSE(movie.Open(err));
    const std::string message = err.str();
    // With position 0, rfind looks only at the start, so the message must begin with this text.
    EXPECT_EQ(message.rfind("walkflow: cannot write the movie to '", 0), 0u) << message;
    // A single newline: the user gets exactly one line.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
}

/// The caption's parameters of `command` (the program first), parsed by a run's command line
/// of a few parameters, the movie's options and two outputs of the table.
std::string MovieCaptionParameters(const std::vector<std::string>& command) {
    CommandLine commandLine(command.front(), "test");
    double rounds = 0, dimsize = 0;
    bool punishment = false;
    std::string stats, every;
    commandLine.AddNumber("rounds", "", 1, 1000, true, rounds);
    commandLine.AddNumber("dimsize", "", 1, 10, true, dimsize);
    commandLine.AddFlag("punishment", "", punishment);
    commandLine.AddOutputFile(cli::kStatsOutput, stats);
    commandLine.AddOutputValue(
        cli::kEveryOutput, "N", [](const std::string&) { return std::string(); }, every);
    MovieOptions options;
    AddMovieOptions(commandLine, options, 10, "round");
    std::ostringstream out, err;
    EXPECT_EQ(commandLine.Parse(command, out, err), std::nullopt) << err.str();
    return options.captionParameters;
}

TEST(MovieCaptionParameters, NameTheChosenParametersOnly) {
    EXPECT_EQ(
        MovieCaptionParameters({"normgrid", "--headless", "--seed", "3", "--rounds=20", "--movie",
                                "m.gif", "--fps", "5", "--punishment", "--movie-caption", "--stats",
                                "s.csv", "--every", "2", "--dimsize", "4", "--movie-size", "800"}),
        "seed 3  rounds 20  punishment  dimsize 4");
    EXPECT_EQ(MovieCaptionParameters({"walkflow", "--headless", "--movie", "m.mp4"}), "");
}

TEST(MovieOptions, AreCheckedBeforeTheRun) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--headless", "--movie", "m.gif"}, ""},
        {{"--headless", "--movie", "m.MP4", "--movie-every", "5", "--fps", "2.5"}, ""},
        {{"--movie", "m.gif"}, "--movie needs --headless"},
        {{"--headless", "--movie", "m.avi"}, "must end in .mp4, .webm or .gif"},
        {{"--headless", "--fps", "5"}, "--fps needs --movie"},
        {{"--headless", "--movie-every", "5"}, "--movie-every needs --movie"},
        {{"--headless", "--movie-caption"}, "--movie-caption needs --movie"},
        {{"--headless", "--movie", "m.gif", "--fps", "0"}, "--fps"},
        {{"--headless", "--movie", "m.gif", "--movie-every", "0"}, "--movie-every"},
        // A GIF's delays are whole hundredths of a second; players slow one under 2 to 10.
        {{"--headless", "--movie", "m.gif", "--fps", "50"}, ""},
        {{"--headless", "--movie", "m.gif", "--fps", "30"}, ""},
        {{"--headless", "--movie", "m.gif", "--fps", "50.5"}, "more than a GIF shows"},
        {{"--headless", "--movie", "m.gif", "--fps", "60"}, "more than a GIF shows"},
        {{"--headless", "--movie", "m.mp4", "--fps", "60"}, ""},
        {{"--headless", "--movie", "m.webm", "--fps", "60"}, ""},
        {{"--headless", "--movie", "m.gif", "--movie-size", "1000"}, ""},
        {{"--headless", "--movie", "m.gif", "--movie-size", "10"}, "--movie-size"},
        {{"--headless", "--movie", "m.gif", "--movie-size", "5000"}, "--movie-size"},
        {{"--headless", "--movie-size", "1000"}, "--movie-size needs --movie"},
    };
    for (const Case& c : cases) {
        CommandLine commandLine("normgrid", "test");
        MovieOptions options;
        AddMovieOptions(commandLine, options, 10, "round");
        std::vector<const char*> argv{"normgrid"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        const auto status = commandLine.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
        if (std::string(c.error).empty()) {
            EXPECT_FALSE(status.has_value()) << err.str();
            EXPECT_GT(options.fps, 0);
            EXPECT_GE(options.every, 1);
        } else {
            EXPECT_EQ(status, 2) << c.args.back();
            EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        }
    }
}

}  // namespace
}  // namespace common
