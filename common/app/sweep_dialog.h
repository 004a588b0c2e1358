#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tables/adapter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace common::ui {

/// The program's sweep adapter, for the window's sweep dialog (the entry sets it before the
/// window opens); empty: the window offers no sweep.
void SetWindowSweepAdapter(std::function<std::unique_ptr<experiment::Adapter>()> make);
/// The adapter maker set by SetWindowSweepAdapter.
const std::function<std::unique_ptr<experiment::Adapter>()>& WindowSweepAdapter();

/// An experiment from the window: one or two parameters varied over the values given, the
/// replicates, the seed and the rows kept; Run performs it as `<program> --sweep` does (the same
/// engine, options and files: the CSV and its record), on every core, with a progress bar and
/// the time left, then its summary and sweep plot as `--summarize` makes them, and shows the
/// plot.
class SweepDialog : public QDialog {
    Q_OBJECT

  public:
    SweepDialog(std::unique_ptr<experiment::Adapter> adapter, QWidget* parent = nullptr);
    ~SweepDialog() override;

    /// The `--sweep` arguments that Run gives the engine for what the dialog shows.
    std::vector<std::string> Arguments() const;
    /// The `--summarize` arguments that make the summary and the plot of the finished file.
    std::vector<std::string> SummaryArguments() const;
    /// Starts the sweep (as the Run button does); false when one is going on.
    bool Run();
    bool Running() const { return worker_.joinable(); }
    /// Draws the sweep plot of the runs written so far to the CSV's NAME.partial (every second
    /// while the sweep goes on); returns whether it drew one.
    bool DrawPartialPlot();
    /// The status of the last sweep (0: done), and what it said on standard error.
    int Status() const { return status_; }
    QString Messages() const { return messages_; }

    // The controls, for tests.
    QComboBox* Axis(int axis) const { return axes_[axis]; }
    QLineEdit* Values(int axis) const { return values_[axis]; }
    QSpinBox* Replicates() const { return replicates_; }
    QLineEdit* Seed() const { return seed_; }
    QComboBox* Rows() const { return rows_; }
    QSpinBox* Every() const { return every_; }
    QLineEdit* Out() const { return out_; }
    QProgressBar* Bar() const { return bar_; }
    QLabel* Plot() const { return plot_; }

  signals:
    /// The sweep is over, with its status.
    void Finished(int status);

  private:
    void Browse();
    void Poll();

    std::unique_ptr<experiment::Adapter> adapter_;
    QComboBox* axes_[2] = {};
    QLineEdit* values_[2] = {};
    QSpinBox* replicates_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QComboBox* rows_ = nullptr;
    QSpinBox* every_ = nullptr;
    QLineEdit* out_ = nullptr;
    QPushButton* run_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* left_ = nullptr;
    QLabel* plot_ = nullptr;
    QTimer* poll_ = nullptr;
    QElapsedTimer clock_;
    int polls_ = 0;

    std::thread worker_;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::atomic<bool> over_{false};
    int result_ = 0;    // written by the worker before over_
    std::string said_;  // written by the worker before over_
    int status_ = 0;
    QString messages_;
    QString plotPath_;
};

}  // namespace common::ui
