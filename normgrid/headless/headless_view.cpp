#include "headless_view.h"

namespace normgrid {

int HeadlessView::ChosenItem(Choice group) const {
    switch (group) {
        case Choice::Rounds:
            return choices_.Rounds;
        case Choice::Pmutation:
            return choices_.Pmutation;
        case Choice::DimSize:
            return choices_.DimSize;
        case Choice::InitialDist:
            return choices_.InitialDist;
    }
    return 0;
}

bool HeadlessView::IsChecked(Check box) const {
    return box == Check::Mutation ? choices_.Mutation : choices_.Punishment;
}

void HeadlessView::AppendLog(std::string_view line) {
    log_ << line << '\n';
}

}  // namespace normgrid
