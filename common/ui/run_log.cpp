/*
 * Fills a read-only text box by two routes, at once through Append or batched through Note and
 * Flush, and reads it back by text block.
 */
#include "ui/run_log.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace common::ui {

RunLog::RunLog(ScrollBars bars, QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (bars == ScrollBars::kBoth) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setLineWrapMode(QPlainTextEdit::NoWrap);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
}

// Does not flush first, so lines still held by Note land after this one.
void RunLog::Append(std::string_view line) {
    appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void RunLog::Note(std::string_view line) {
    pending_ << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void RunLog::Flush() {
    // Appending an empty string would add a blank line.
    if (pending_.isEmpty()) return;
    appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
}

QStringList RunLog::Lines() const {
    QStringList lines;
    // An empty document still has one block, which would come back as one empty line.
    if (document()->isEmpty()) return lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    return lines;
}

void RunLog::keyPressEvent(QKeyEvent* event) {
    // Accepting the key keeps it from propagating to the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace common::ui
