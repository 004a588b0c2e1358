#include "app/sweep_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <QFile>

#include <fstream>
#include <sstream>

#include "app/window_entry.h"
#include "sweep/sweep_plot.h"
#include "sweep/sweep_summary.h"

#include "io/version.h"
#include "sweep/progress.h"
#include "sweep/sweep.h"
#include "sweep/sweep_report.h"
#include "ui/simulation_form.h"

namespace common::ui {

namespace {

std::function<std::unique_ptr<experiment::Adapter>()>& SweepAdapterMaker() {
    static std::function<std::unique_ptr<experiment::Adapter>()> make;
    return make;
}

constexpr const char* kNoAxis = "(none)";

QString TimeText(double seconds) {
    if (seconds < 60) return QStringLiteral("%1 s").arg(seconds, 0, 'f', 0);
    return QStringLiteral("%1 min %2 s")
        .arg(static_cast<int>(seconds) / 60)
        .arg(static_cast<int>(seconds) % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

void SetWindowSweepAdapter(std::function<std::unique_ptr<experiment::Adapter>()> make) {
    SweepAdapterMaker() = std::move(make);
    if (!SweepAdapterMaker()) {
        SetSweepDialogMaker(nullptr);
        return;
    }
    SetSweepDialogMaker(
        [](QWidget* parent) -> QDialog* { return new SweepDialog(SweepAdapterMaker()(), parent); });
}

const std::function<std::unique_ptr<experiment::Adapter>()>& WindowSweepAdapter() {
    return SweepAdapterMaker();
}

SweepDialog::SweepDialog(std::unique_ptr<experiment::Adapter> adapter, QWidget* parent)
    : QDialog(parent), adapter_(std::move(adapter)) {
    UseLinkedQtDrawing();  // the plot of the runs so far, drawn by the code the window links
    setObjectName(QStringLiteral("SweepDialog"));
    setWindowTitle(QStringLiteral("Sweep: many runs, as --sweep makes them"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QStringList names;
    for (const auto& parameter : adapter_->Parameters())
        names << QString::fromStdString(parameter.name);
    for (int axis = 0; axis < 2; ++axis) {
        axes_[axis] = new QComboBox(this);
        axes_[axis]->setObjectName(QStringLiteral("Axis%1").arg(axis + 1));
        if (axis == 1) axes_[axis]->addItem(QString::fromUtf8(kNoAxis));
        axes_[axis]->addItems(names);
        values_[axis] = new QLineEdit(this);
        values_[axis]->setObjectName(QStringLiteral("Values%1").arg(axis + 1));
        values_[axis]->setPlaceholderText(
            QStringLiteral("values: 0.25,0.5 or a range 0.1:0.9:0.1"));
        auto* row = new QHBoxLayout;
        row->addWidget(axes_[axis]);
        row->addWidget(values_[axis], 1);
        form->addRow(axis == 0 ? QStringLiteral("Vary") : QStringLiteral("and vary"), row);
    }
    replicates_ = new QSpinBox(this);
    replicates_->setRange(1, 100000);
    replicates_->setValue(10);
    form->addRow(QStringLiteral("Replicates"), replicates_);
    seed_ = new QLineEdit(QStringLiteral("1"), this);
    form->addRow(QStringLiteral("Seed"), seed_);
    rows_ = new QComboBox(this);
    rows_->addItems({QStringLiteral("all"), QStringLiteral("final"), QStringLiteral("every")});
    every_ = new QSpinBox(this);
    every_->setRange(1, 100000);
    every_->setValue(10);
    auto* rowsRow = new QHBoxLayout;
    rowsRow->addWidget(rows_);
    rowsRow->addWidget(every_);
    form->addRow(QStringLiteral("Rows kept of each run"), rowsRow);
    out_ = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    auto* outRow = new QHBoxLayout;
    outRow->addWidget(out_, 1);
    outRow->addWidget(browse);
    form->addRow(QStringLiteral("CSV file"), outRow);
    column->addLayout(form);

    auto* runRow = new QHBoxLayout;
    run_ = new QPushButton(QStringLiteral("Run"), this);
    run_->setObjectName(QStringLiteral("RunButton"));
    run_->setDefault(true);
    bar_ = new QProgressBar(this);
    left_ = new QLabel(this);
    runRow->addWidget(run_);
    runRow->addWidget(bar_, 1);
    runRow->addWidget(left_);
    column->addLayout(runRow);
    plot_ = new QLabel(
        QStringLiteral("The sweep's CSV, its record (.json), its summary (_summary.csv) and its "
                       "plot (.png) go beside each other."),
        this);
    plot_->setWordWrap(true);
    plot_->setAlignment(Qt::AlignCenter);
    plot_->setMinimumSize(480, 320);
    column->addWidget(plot_, 1);

    poll_ = new QTimer(this);
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, &SweepDialog::Poll);
    connect(browse, &QPushButton::clicked, this, &SweepDialog::Browse);
    connect(run_, &QPushButton::clicked, this, [this] { Run(); });
    connect(rows_, &QComboBox::currentIndexChanged, this,
            [this](int index) { every_->setEnabled(index == 2); });
    every_->setEnabled(false);
}

SweepDialog::~SweepDialog() {
    if (worker_.joinable()) worker_.join();
    experiment::SetProgressObserver({});
}

void SweepDialog::Browse() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Sweep's CSV file"), out_->text(),
                                     QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) out_->setText(path);
}

std::vector<std::string> SweepDialog::Arguments() const {
    std::vector<std::string> args;
    for (int axis = 0; axis < 2; ++axis) {
        const QString name = axes_[axis]->currentText();
        if (name == QString::fromUtf8(kNoAxis) || values_[axis]->text().trimmed().isEmpty())
            continue;
        args.push_back("--vary");
        args.push_back((name + "=" + values_[axis]->text().trimmed()).toStdString());
    }
    args.insert(args.end(), {"--replicates", std::to_string(replicates_->value()), "--seed",
                             seed_->text().trimmed().toStdString()});
    if (rows_->currentIndex() == 1) args.push_back("--final");
    if (rows_->currentIndex() == 2)
        args.insert(args.end(), {"--every", std::to_string(every_->value())});
    args.insert(args.end(), {"--out", out_->text().toStdString(), "--overwrite"});
    return args;
}

std::vector<std::string> SweepDialog::SummaryArguments() const {
    QString base = out_->text();
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    return {out_->text().toStdString(),
            "--out",
            (base + "_summary.csv").toStdString(),
            "--plot",
            (base + ".png").toStdString(),
            "--overwrite"};
}

bool SweepDialog::Run() {
    if (Running() || out_->text().isEmpty()) return false;
    const std::vector<std::string> args = Arguments();
    QString base = out_->text();
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    plotPath_ = base + ".png";
    done_ = 0;
    total_ = 0;
    over_ = false;
    bar_->setValue(0);
    left_->clear();
    run_->setEnabled(false);
    clock_.start();
    experiment::SetProgressObserver([this](std::uint64_t done, std::uint64_t total) {
        total_ = total;
        done_ = done;
    });
    std::vector<std::string> command{std::string(adapter_->Program()), "--sweep"};
    command.insert(command.end(), args.begin(), args.end());
    worker_ = std::thread([this, args, command] {
        std::ostringstream out;
        std::ostringstream err;
        result_ = RunSweepWithReport(
            *adapter_, args, command,
            [&err](const experiment::Adapter& swept, const experiment::SweepOptions* options,
                   const std::vector<std::string>& sweepArgs, std::ostream& sweepOut) {
                return options ? experiment::RunSweep(swept, *options, sweepOut, err)
                               : experiment::RunSweepCommand(swept, sweepArgs, sweepOut, err);
            },
            out, err);
        said_ = err.str();
        over_ = true;
    });
    poll_->start();
    return true;
}

bool SweepDialog::DrawPartialPlot() {
    // The runs written so far (the file grows as NAME.partial until the sweep ends), summarised
    // and drawn as the finished sweep's plot is; a half-written last line makes no plot yet.
    std::ifstream partial(out_->text().toStdString() + ".partial");
    if (!partial) return false;
    std::vector<std::string> columns;
    std::vector<std::string> varied;
    for (const auto& parameter : adapter_->Parameters()) {
        columns.push_back(parameter.column);
        for (int axis = 0; axis < 2; ++axis)
            if (axes_[axis]->currentText().toStdString() == parameter.name &&
                !values_[axis]->text().trimmed().isEmpty())
                varied.push_back(parameter.column);
    }
    std::string error;
    const auto summary = SummarizeSweep(partial, columns, varied, error);
    if (!summary) return false;
    const QString path = plotPath_ + QStringLiteral(".live.png");
    if (!WriteSweepPlot(*summary, DefaultPlotMeasure(*adapter_), "runs so far", path.toStdString(),
                        error))
        return false;
    const QPixmap picture(path);
    QFile::remove(path);
    if (picture.isNull()) return false;
    plot_->setPixmap(picture.scaled(plot_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void SweepDialog::Poll() {
    const std::uint64_t total = total_;
    const std::uint64_t done = done_;
    if (!over_ && ++polls_ % 10 == 0) DrawPartialPlot();
    if (total > 0) {
        bar_->setRange(0, static_cast<int>(std::min<std::uint64_t>(total, 1 << 30)));
        bar_->setValue(static_cast<int>(std::min(done, total)));
        const double seconds = clock_.elapsed() / 1000.0;
        if (done > 0 && done < total)
            left_->setText(
                TimeText(seconds / static_cast<double>(done) * static_cast<double>(total - done)) +
                QStringLiteral(" left"));
    }
    if (!over_) return;
    poll_->stop();
    worker_.join();
    experiment::SetProgressObserver({});
    status_ = result_;
    messages_ = QString::fromStdString(said_);
    if (status_ == 0) {
        // The summary and the sweep plot of the finished file, as --summarize makes them (here,
        // on the window's thread: the plot is drawn with Qt).
        std::vector<std::string> command{std::string(adapter_->Program()), "--summarize"};
        const std::vector<std::string> summary = SummaryArguments();
        command.insert(command.end(), summary.begin(), summary.end());
        std::ostringstream out;
        std::ostringstream err;
        status_ = RunSummarizeCommand(*adapter_, summary, command, out, err);
        messages_ += QString::fromStdString(err.str());
    }
    run_->setEnabled(true);
    left_->setText(status_ == 0
                       ? QStringLiteral("done in %1").arg(TimeText(clock_.elapsed() / 1000.0))
                       : QStringLiteral("failed"));
    const QPixmap picture(plotPath_);
    if (status_ == 0 && !picture.isNull()) {
        plot_->setPixmap(
            picture.scaled(plot_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        plot_->setText(messages_.trimmed());
    }
    emit Finished(status_);
}

}  // namespace common::ui
