#include "form_checks.h"

#include <QImage>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <cstring>

#include "ui/choice_group.h"

namespace common::ui::checks {

bool SamePixels(const Canvas& a, const Canvas& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(),
                       static_cast<std::size_t>(a.Width() * a.Height()) * sizeof(*a.Bits())) == 0;
}

bool ScreenShowsCanvas(CanvasView& view) {
    const QImage screen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Canvas& canvas = view.Canvas();
    if (screen.width() != canvas.Width() || screen.height() != canvas.Height()) return false;
    for (int y = 0; y < canvas.Height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(screen.constScanLine(y));
        if (std::memcmp(line, canvas.Bits() + y * canvas.Width(),
                        static_cast<std::size_t>(canvas.Width()) * sizeof(std::uint32_t)) != 0)
            return false;
    }
    return true;
}

void ExpectControlAt(const QWidget& form, const char* name, const ControlPlace& place,
                     const char* parent) {
    const auto* widget = form.findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(widget->geometry(), RectOf(place)) << name;
    EXPECT_EQ(widget->parentWidget()->objectName(), parent) << name;
}

void PressEnterOn(QWidget& form, const char* name) {
    QWidget* control = form.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr);
    if (auto* group = qobject_cast<ChoiceGroup*>(control)) control = group->Item(0);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
}

}  // namespace common::ui::checks
