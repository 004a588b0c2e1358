#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QRadioButton;

namespace common::ui {

/// A titled group of radio buttons in N columns, one of which is chosen: a parameter choice of
/// the windows. Items fill the columns top to bottom, then left to right, and share the space
/// under the caption evenly; in rows too low for the style's radio indicator the items get a
/// smaller one that fits. Item texts are kept exactly, leading blanks included. The caption
/// is bold navy 13 px; the items use the window's font.
class ChoiceGroup : public QWidget {
    Q_OBJECT

  public:
    ChoiceGroup(const QString& caption, const QStringList& items, int columns,
                QWidget* parent = nullptr);

    /// The chosen item, counted from 0, or -1 when none is chosen.
    int ItemIndex() const;
    /// Chooses item `index`; -1 (or any index outside the items) chooses none.
    void SetItemIndex(int index);

    int Count() const { return static_cast<int>(buttons_.size()); }
    QString ItemText(int index) const;
    /// The radio button of item `index`, for tests that click it.
    QRadioButton* Item(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    QString Caption() const { return caption_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ArrangeItems();
    /// Gives an item in a row lower than the style's radio indicator a smaller indicator that
    /// fits the row, so that the items of a narrow group stay apart and legible.
    static void FitIndicator(QRadioButton& button, int rowHeight);
    int CaptionHeight() const;

    QString caption_;
    QFont captionFont_;
    int columns_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace common::ui
