/*
 * Answers a run's questions from stored choices and writes its log to a stream. A group other than
 * Rounds gets the Minimum item, and a check of either kind reads lifeTime.
 */
#include "headless_view.h"

#include <ostream>

#include "run.h"

namespace sortgrid {

int HeadlessView::ChosenItem(Choice group) const {
    return group == Choice::Rounds ? choices_.roundsItem : choices_.minimumItem;
}

bool HeadlessView::IsChecked(Check) const {
    return choices_.lifeTime;
}

void HeadlessView::AppendLog(std::string_view line) {
    log_ << line << '\n';
}

void RunHeadless(World& world, common::RandomSource& random, const Choices& choices,
                 std::ostream& log) {
    HeadlessView view(choices, log);
    BitBtn1Click(world, random, view);
}

}  // namespace sortgrid
