#pragma once
// The fixture of the map windows' tests (normgrid's and sortgrid's, built on MapForm): the
// window with a hook into every unit of its run, Start clicked with a pinned seed, an expose
// that keeps what the window shows, its map against its world drawn from scratch, and the same run
// without a window to hold the window's run against.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/testing/fresh_map.h"
#include "core/random_source.h"
#include "ui/map_form.h"
#include "ui/testing/form_checks.h"
#include "ui/testing/form_test.h"

namespace common::ui::checks {

/// The map of `form`'s world drawn from scratch by the program's drawing, at the map box's size.
template <typename Form>
Canvas FreshMap(const Form& form) {
    return common::testing::FreshMap<typename Form::Drawing>(form.MapView().width(),
                                                             form.MapView().height(), form.Model());
}

/// Whether `form`'s map holds its world as drawn from scratch, and the screen shows that map.
template <typename Form>
::testing::AssertionResult MapShowsItsWorld(Form& form) {
    if (!SamePixels(form.MapView().Canvas(), FreshMap(form)))
        return ::testing::AssertionFailure() << "the map is not its world drawn from scratch";
    if (!ScreenShowsCanvas(form.MapView()))
        return ::testing::AssertionFailure() << "the screen does not show the map";
    return ::testing::AssertionSuccess();
}

/// Expects the row of controls that a map window adds below its layout (`row`, a layout table)
/// where it says: below every control of the window `place`'s layout table `layout` and below
/// the plot pane at `plotPane`, no wider than the window, with the client area ending
/// kPlotPaneMargin under it.
template <typename Layout, typename Row>
void ExpectRowBelowTheLayout(const QWidget& form, const FormPlace& place, const Layout& layout,
                             const Row& row, const ControlPlace& plotPane) {
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(form, row));
    EXPECT_EQ(form.height(), ClientHeightBelowLayout(place));
    const int top = BelowLayout(place, 0, 0).top;
    for (const auto& control : layout) {
        if (std::string(control.parent) == place.name) {
            EXPECT_LE(control.place.Bottom(), top) << control.name;
        }
    }
    EXPECT_LE(plotPane.Bottom(), top);
    for (const auto& control : row) EXPECT_LE(control.place.Right(), form.width()) << control.name;
}

/// The run log of the run that a window started with `seed` and `choices` makes, made without a
/// window by the program's `HeadlessView` on `world` (as the window's lines list it).
template <typename HeadlessView, typename World, typename Choices>
QStringList LogWithoutWindow(World& world, const Choices& choices, std::uint64_t seed) {
    RandomSource random(seed);
    std::ostringstream log;
    HeadlessView view(choices, log);
    RunSimulation(world, random, view);  // the program's, found beside its world
    return LogLines(log.str());
}

/// `Form` is the program's window, shown at full speed with a random source seeded with 3
/// (FormTest), with a hook into every unit of its run (`onIteration`).
template <typename Form>
class MapFormTest : public FormTest<IterationWatchedForm<Form>> {
  protected:
    MapFormTest() : FormTest<IterationWatchedForm<Form>>(3) {}

    /// Clicks Start with the window's random source pinned to `seed`.
    void ClickStart(std::uint64_t seed) {
        this->random_.Pin(seed);
        QTest::mouseClick(this->form_.StartButton(), Qt::LeftButton);
    }

    /// Expects each of three runs that Start makes, with the window seeding every run as the
    /// program's entry has it do (SeedEachRun; `given` is --seed's), to be the run without a
    /// window on the seed that the record of a file saved after it names: the same log as the
    /// program's `HeadlessView` gives with `choices` (the choices the window shows) and a world
    /// that `sameWorld` finds the same. The first run takes --seed's, every run another.
    template <typename HeadlessView, typename World, typename Choices>
    void ExpectEachRunIsTheRunOfItsRecordedSeed(
        const Choices& choices, std::optional<std::uint64_t> given,
        const std::function<bool(const World& window, const World& headless)>& sameWorld) {
        Form& form = this->form_;
        form.SeedEachRun(this->random_, RunSeeds(given));
        std::vector<std::uint64_t> seeds;
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            const auto before = form.Log().Lines().size();
            QTest::mouseClick(form.StartButton(), Qt::LeftButton);
            const auto record = form.Provenance();
            ASSERT_TRUE(record && record->seed);
            const std::uint64_t seed = *record->seed;
            if (run == 0 && given) {
                EXPECT_EQ(seed, *given);
            } else {
                EXPECT_LT(seed, kPickedSeedLimit);
            }
            EXPECT_EQ(std::count(seeds.begin(), seeds.end(), seed), 0);
            seeds.push_back(seed);
            const auto world = std::make_unique<World>();
            EXPECT_EQ(form.Log().Lines().mid(before),
                      LogWithoutWindow<HeadlessView>(*world, choices, seed));
            EXPECT_TRUE(sameWorld(form.Model(), *world));
        }
    }

    /// Covers and uncovers the window (the window system then asks for the whole window to be
    /// painted) and expects it to show what it showed before: the same map on its canvas and on
    /// the screen, the same run log and counters.
    void ExpectAnExposeKeepsWhatItShows() {
        Form& form = this->form_;
        const Canvas map = form.MapView().Canvas();
        const QStringList log = form.Log().Lines();
        const QString round = form.RoundCounter().text();
        const QString iteration = form.IterationCounter().text();

        form.hide();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.MapView().repaint();

        EXPECT_TRUE(SamePixels(form.MapView().Canvas(), map));
        EXPECT_TRUE(ScreenShowsCanvas(form.MapView()));
        EXPECT_EQ(form.Log().Lines(), log);
        EXPECT_EQ(form.RoundCounter().text(), round);
        EXPECT_EQ(form.IterationCounter().text(), iteration);
    }
};

}  // namespace common::ui::checks
