#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace common::ui {

/// A push button of the plot pane's grid: `text` (UTF-8), named `name`, made in `box`; Enter
/// does not click it (the window's default button takes Enter).
inline QPushButton* MakePaneButton(QWidget* box, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), box);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace common::ui
