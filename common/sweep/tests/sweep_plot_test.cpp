#include "sweep/sweep_plot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QSvgRenderer>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

common::SweepSummary Summary() {
    // dimsize outermost, pmutation inside; the last setting has a single run (no band there).
    common::SweepSummary summary;
    summary.varied = {"pmutation", "dimsize"};
    summary.measures = {"kept", "agreement"};
    summary.replicates = 3;
    const auto row = [](std::string x, std::string curve, double mean, std::size_t n) {
        return common::SummaryRow{{std::move(x), std::move(curve)},
                                  n,
                                  {{n, 1, 0.5, 0.5, 1.5}, {n, mean, 0.05, mean - 0.1, mean + 0.1}}};
    };
    summary.rows = {row("0.1", "2", 0.5, 3), row("0.2", "2", 0.6, 3), row("0.3", "2", 0.8, 3),
                    row("0.1", "4", 0.3, 3), row("0.2", "4", 0.4, 3), row("0.3", "4", 0.45, 1)};
    return summary;
}

class SweepPlot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sweep_plot_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(SweepPlot, PngOpensWithCurvesDrawn) {
    std::string error;
    ASSERT_TRUE(common::WriteSweepPlot(Summary(), "agreement", "seed 7, 3 replicates",
                                       Path("plot.png"), error))
        << error;
    QImage image(QString::fromStdString(Path("plot.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 900);
    int coloured = 0;  // the curves and bands are the only saturated pixels
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += QColor(image.pixel(x, y)).saturation() > 60;
    EXPECT_GT(coloured, 1000);
}

TEST_F(SweepPlot, SvgOpensAndNamesAxesLegendAndCaption) {
    std::string error;
    ASSERT_TRUE(common::WriteSweepPlot(Summary(), "agreement", "sweep seed 7, 3 replicates",
                                       Path("plot.SVG"), error))
        << error;
    QSvgRenderer renderer(QString::fromStdString(Path("plot.SVG")));
    EXPECT_TRUE(renderer.isValid());
    std::ifstream in(Path("plot.SVG"));
    std::stringstream text;
    text << in.rdbuf();
    for (const char* word : {"pmutation", "agreement", "dimsize = 4", "sweep seed 7"})
        EXPECT_NE(text.str().find(word), std::string::npos) << word;
}

TEST_F(SweepPlot, RefusalsAreOneLineAndWriteNothing) {
    common::SweepSummary none = Summary();
    none.varied.clear();
    common::SweepSummary three = Summary();
    three.varied.push_back("punishment");
    const struct {
        common::SweepSummary summary;
        std::string measure, name, says;
    } kCases[] = {
        {Summary(), "agreement", "plot.jpg", ".png or .svg"},
        {Summary(), "lane_order", "plot.png", "lane_order"},
        {none, "agreement", "plot.png", "varies no parameter"},
        {three, "agreement", "plot.png", "one or two varied parameters, and the sweep varies 3"},
        {Summary(), "agreement", "missing/plot.png", "cannot write"},
    };
    for (const auto& bad : kCases) {
        std::string error;
        EXPECT_FALSE(common::WriteSweepPlot(bad.summary, bad.measure, "", Path(bad.name), error));
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The plot is written as every result is: an existing file stays unless it may be replaced, and
// a link is followed rather than replaced.
TEST_F(SweepPlot, AnExistingFileIsReplacedOnlyWhenAllowed) {
    std::ofstream(Path("old.png")) << "old";
    std::string error;
    EXPECT_FALSE(common::WriteSweepPlot(Summary(), "agreement", "", Path("old.png"), error,
                                        /*overwrite=*/false));
    std::ifstream in(Path("old.png"));
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "old");
    EXPECT_FALSE(fs::exists(Path("old.png.partial")));
    ASSERT_TRUE(common::WriteSweepPlot(Summary(), "agreement", "", Path("old.png"), error, true))
        << error;
    EXPECT_FALSE(QImage(QString::fromStdString(Path("old.png"))).isNull());
}

}  // namespace
