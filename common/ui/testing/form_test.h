#pragma once
// The fixture of the programs' window tests: the program's window with a seeded random source,
// shown on Qt's offscreen screen with the Speed slider at its far end, so that a run that a test
// starts goes as fast as it can.

#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>

#include <cstdint>
#include <functional>
#include <type_traits>

#include "core/random_source.h"
#include "ui/speed_slider.h"

namespace common::ui::checks {

/// `Form` is the window class (or a test's subclass of it). A form made from a random source
/// draws from `random_`, seeded with `seed`; a form that owns its random source has it pinned
/// to `seed`.
template <typename Form>
class FormTest : public ::testing::Test {
  protected:
    explicit FormTest(std::uint64_t seed) : random_(seed), form_(MakeForm(random_)) {
        if constexpr (!kTakesRandom) form_.Random().Pin(seed);
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
        form_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    common::RandomSource random_;
    Form form_;

  private:
    static constexpr bool kTakesRandom = std::is_constructible_v<Form, common::RandomSource&>;

    static Form MakeForm(common::RandomSource& random) {
        if constexpr (kTakesRandom) {
            return Form(random);
        } else {
            return Form();
        }
    }
};

/// A grid program's window (`Form`, with an "Iteration" field shown by ShowIteration) with a hook
/// into every unit of its run: `onIteration` is called with each number before it is shown.
template <typename Form>
class IterationWatchedForm : public Form {
  public:
    using Form::Form;
    std::function<void(int iteration)> onIteration;

    void ShowIteration(int iteration) override {
        if (onIteration) onIteration(iteration);
        Form::ShowIteration(iteration);
    }
};

}  // namespace common::ui::checks
