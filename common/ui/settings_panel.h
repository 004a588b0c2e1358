#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFormLayout;
class QPushButton;

namespace common::ui {

/// A number typed as the command line takes it: any value from `low` to `high` (a whole number
/// when `integral`), read exactly as the command line reads it, so that a value typed here runs
/// as the same option given on the command line. A text that is no such number is marked
/// (red, with a tooltip that says what is allowed) and leaves the last good value in force.
class NumberField : public QLineEdit {
    Q_OBJECT

  public:
    NumberField(double low, double high, bool integral, double value, QWidget* parent = nullptr);

    /// The value in force: the text's when it is a good number, otherwise the last good one
    /// that was finished (Enter, or the focus gone elsewhere).
    double Value() const;
    /// Shows `value` (its shortest text) and puts it in force; emits nothing.
    void SetValue(double value);
    /// Whether the text shown is a good number.
    bool Good() const { return good_; }
    /// Whether `text` is a good number, and which: as the command line reads it.
    bool Read(const QString& text, double& value) const;

  signals:
    /// The user typed a good number that differs from the value in force before.
    void ValueEdited(double value);

  protected:
    /// Enter finishes the number and goes no further: it never clicks the window's default
    /// button (End).
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnEdited(const QString& text);
    void OnFinished();
    void Mark(bool good);

    double low_;
    double high_;
    bool integral_;
    double value_;  // the last good number finished
    double shown_;  // the number the text shows when good
    bool good_ = true;
};

/// The panel of every parameter of a program, beside the window's fixed layout: a number field
/// for each parameter whose rule reads a number (beside its choice group, when the layout has
/// one), and a list or a check box for each parameter the layout has no control of. Made with
/// SimulationForm::AddSettingsPanel, which binds each control to its parameter. It lies over
/// the plot pane's place and folds away (the pane's "Settings" button and the panel's "Plot"
/// button swap the two), so that the window keeps its size.
class SettingsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    /// A row "caption" with a number field named "<option>Field".
    NumberField* AddNumber(const QString& option, const QString& caption, double low, double high,
                           bool integral, double value);
    /// A row "caption" with a list of `items` named "<option>List", item `index` chosen.
    QComboBox* AddItems(const QString& option, const QString& caption, const QStringList& items,
                        int index);
    /// A check box `caption` named "<option>Box".
    QCheckBox* AddSwitch(const QString& option, const QString& caption, bool checked);

    /// The button that brings the plot pane back.
    QPushButton* PlotButton() const { return plotButton_; }

  signals:
    /// A control of the panel changed its value.
    void Changed();

  private:
    QFormLayout* rows_ = nullptr;
    QPushButton* plotButton_ = nullptr;
};

}  // namespace common::ui
