#pragma once

#include <string_view>

class QMessageBox;
class QWidget;

namespace common::ui {

/// The objectName of the confirmation box, for tests that answer it.
inline constexpr const char* kConfirmBoxName = "ConfirmBox";
/// Where the confirmation box opens on the screen (its frame's left, top).
inline constexpr int kConfirmBoxLeft = 100;
inline constexpr int kConfirmBoxTop = 600;

/// The confirmation box that is open at the moment, or nullptr.
QMessageBox* OpenConfirmBox();

/// The confirmation box that a model's Confirm opens: a question with Yes, No and Cancel at
/// screen position (kConfirmBoxLeft, kConfirmBoxTop). It is modal to the run, which waits for
/// it, but does not block the window, so that End and the close box can still end the program
/// while it is open (they close it: Close()).
class ConfirmBox {
  public:
    /// Boxes over `window`.
    explicit ConfirmBox(QWidget& window) : window_(window) {}
    ConfirmBox(const ConfirmBox&) = delete;
    ConfirmBox& operator=(const ConfirmBox&) = delete;

    /// Shows `text` (UTF-8) and, when `wait`, returns once the user answers or closes the box;
    /// paints are served meanwhile. The answer is not used.
    void Ask(std::string_view text, bool wait);
    /// Closes the open box, if any, as if the user had.
    void Close();

  private:
    QWidget& window_;
    QMessageBox* open_ = nullptr;  // while Ask() waits
};

}  // namespace common::ui
