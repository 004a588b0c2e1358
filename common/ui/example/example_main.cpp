// A small window built on the window layer: pick the rounds, press Start, watch the map, move
// the Speed slider, press End at any moment.

#include "ui/display.h"
#include "ui/example/example_form.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    if (!common::ui::HasDisplay()) {
        common::ui::ReportNoDisplay("ui_example", std::cerr);
        return common::ui::kNoDisplayStatus;
    }
    QApplication app(argc, argv);
    common::ui::example::ExampleForm form;
    form.show();
    return QApplication::exec();
}
