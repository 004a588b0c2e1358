#include "ui/confirm_box.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace common::ui {

namespace {

constexpr const char* kConfirmBoxCaption = "Confirm";

QMessageBox* openConfirmBox = nullptr;

}  // namespace

QMessageBox* OpenConfirmBox() {
    return openConfirmBox;
}

void ConfirmBox::Ask(std::string_view text, bool wait) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kConfirmBoxCaption),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window_);
    box.setObjectName(QString::fromUtf8(kConfirmBoxName));
    box.setWindowModality(Qt::NonModal);
    box.move(kConfirmBoxLeft, kConfirmBoxTop);
    QEventLoop answer;
    QObject::connect(&box, &QDialog::finished, &answer, &QEventLoop::quit);
    open_ = &box;
    openConfirmBox = &box;
    box.show();
    box.activateWindow();
    if (wait) answer.exec();
    open_ = nullptr;
    openConfirmBox = nullptr;
}

void ConfirmBox::Close() {
    if (open_ != nullptr) open_->reject();
}

}  // namespace common::ui
