#include "headless_view.h"

#include <ostream>

namespace walkflow {

HeadlessView::HeadlessView(HeadlessChoices choices, std::ostream& log)
    : choices_(choices), log_(log) {}

int HeadlessView::SelectedItem(Choice group) const {
    switch (group) {
        case Choice::Steps:
            return choices_.stepsItem;
        case Choice::CrowdSize:
            return choices_.crowdSizeItem;
        case Choice::CrowdForm:
            return choices_.crowdFormItem;
    }
    return -1;
}

void HeadlessView::AppendLog(std::string_view line) {
    log_ << line << '\n';
}

}  // namespace walkflow
