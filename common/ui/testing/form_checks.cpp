#include "ui/testing/form_checks.h"

#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <cstring>

#include "ui/choice_group.h"

namespace common::ui::checks {

bool SamePixels(const Canvas& a, const Canvas& b) {
    // The sizes have to be compared first: memcmp reads a's pixel count from both buffers and
    // would overrun a smaller b.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(),
                       static_cast<std::size_t>(a.Width() * a.Height()) * sizeof(*a.Bits())) == 0;
}

bool ScreenShowsCanvas(CanvasView& view) {
    // grab() renders the widget anew. Format_RGB32 has 32 bits a pixel with the top byte 0xFF, and
    // that byte takes part in the comparison below.
    const QImage screen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Canvas& canvas = view.Canvas();
    if (screen.width() != canvas.Width() || screen.height() != canvas.Height()) return false;
    for (int y = 0; y < canvas.Height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(screen.constScanLine(y));
        // Canvas rows follow each other without padding, so row y starts at y * Width(); the
        // image's row start comes from constScanLine, whatever its stride.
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
    // The key has to go to a radio button in the group, not to the group widget around it.
    if (auto* group = qobject_cast<ChoiceGroup*>(control)) control = group->Item(0);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
}

void ExpectStartEndAndEmptyOutputs(const SimulationForm& form) {
    ASSERT_NE(form.StartButton(), nullptr);
    ASSERT_NE(form.EndButton(), nullptr);
    EXPECT_EQ(form.StartButton()->text(), "Start");
    EXPECT_EQ(form.EndButton()->text(), "End");
    EXPECT_TRUE(form.EndButton()->isDefault());
    EXPECT_FALSE(form.StartButton()->isDefault());
    // Without this an empty list would let the loop below pass having checked nothing. The same
    // holds for the run logs.
    EXPECT_FALSE(form.Counters().empty());
    for (const CounterField* counter : form.Counters())
        EXPECT_TRUE(counter->text().isEmpty()) << counter->objectName().toStdString();
    EXPECT_FALSE(form.RunLogs().empty());
    for (const RunLog* log : form.RunLogs())
        EXPECT_TRUE(log->Lines().isEmpty()) << log->objectName().toStdString();
}

QStringList LogLines(const std::string& log) {
    QStringList lines = QString::fromStdString(log).split('\n');
    // A closing newline ends the last line and starts no new one: "a\nb\n" splits into "a", "b"
    // and "", and the last is dropped. An empty log gives no lines, while "a\n\n" keeps one blank
    // line.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void ExpectTexts(const QWidget& form, std::span<const TextCase> cases) {
    for (const TextCase& c : cases) {
        const auto* label = form.findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->font().pixelSize(), c.pixels) << c.name;
        EXPECT_EQ(label->font().bold(), c.bold) << c.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.ink) << c.name;
        // Qt paints the palette's Window colour behind a plain label only with this flag set, so
        // the ground colour below would not show without it.
        EXPECT_TRUE(label->autoFillBackground()) << c.name;
        EXPECT_EQ(label->palette().color(QPalette::Window), c.ground) << c.name;
    }
}

void ExpectChoiceGroups(const QWidget& form, std::span<const ChoiceGroupCase> cases) {
    for (const ChoiceGroupCase& c : cases) {
        const auto* group = form.findChild<ChoiceGroup*>(c.name);
        ASSERT_NE(group, nullptr) << c.name;
        EXPECT_EQ(group->Caption(), c.caption);
        // Fatal, because the loop below uses the same index for the group and for c.items.
        ASSERT_EQ(group->Count(), c.items.size()) << c.name;
        for (int i = 0; i < group->Count(); ++i) {
            EXPECT_EQ(group->ItemText(i), c.items[i]) << c.name;
            EXPECT_EQ(group->Item(i)->text(), c.items[i]) << c.name;
        }
        EXPECT_EQ(group->ItemIndex(), c.chosen) << c.name;
        // The second item lies under the first; with two columns or more the last one lies to
        // the right.
        EXPECT_EQ(group->Item(0)->x(), group->Item(1)->x()) << c.name;
        // Needs a group of at least two items, since Item(1) is read above.
        const int last = group->Count() - 1;
        if (c.columns >= 2) {
            EXPECT_LT(group->Item(0)->x(), group->Item(last)->x()) << c.name;
        } else {
            EXPECT_EQ(group->Item(0)->x(), group->Item(last)->x()) << c.name;
        }
    }
}

}  // namespace common::ui::checks
