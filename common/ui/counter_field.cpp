/*
 * Show overwrites the noted number, so several calls before one Flush cost a single setText with
 * the latest.
 */
#include "ui/counter_field.h"

namespace common::ui {

CounterField::CounterField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void CounterField::Show(int number) {
    number_ = number;
    pending_ = true;
}

void CounterField::Flush() {
    if (!pending_) return;
    pending_ = false;
    setText(QString::number(number_));
}

}  // namespace common::ui
