/*
 * Exercises the view without a window in two ways: it answers from fixed choices, and it carries a
 * whole seeded run whose log is then checked as text.
 */
#include "headless_view.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sortgrid {
namespace {

TEST(HeadlessView, AnswersWithItsChoices) {
    std::ostringstream log;
    const HeadlessView view({.roundsItem = 3, .minimumItem = 1, .lifeTime = true}, log);
    EXPECT_EQ(view.ChosenItem(RunView::Choice::Rounds), 3);
    EXPECT_EQ(view.ChosenItem(RunView::Choice::Minimum), 1);
    EXPECT_TRUE(view.IsChecked(RunView::Check::LifeTime));
}

TEST(RunHeadless, WritesEachLogLineOnALineOfItsOwn) {
    World world;
    common::RandomSource random(4);
    std::ostringstream log;
    RunHeadless(world, random, {.roundsItem = 0, .minimumItem = 0, .lifeTime = false}, log);
    const std::string text = log.str();
    // Rounds item 0 is a single round. Its mover count depends on the draws, so only the line's
    // start is compared.
    EXPECT_EQ(text.rfind("1 : ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.find('\n') + 1), "Normal End of Job\n");
}

}  // namespace
}  // namespace sortgrid
