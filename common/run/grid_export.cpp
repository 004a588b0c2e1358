#include "run/grid_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "core/csv_line.h"

namespace common {
namespace {

/// NumPy's header: the magic string, version 1.0, the header's length and the dictionary,
/// padded with blanks to this many bytes in all (a multiple of 64, as NumPy writes them) and
/// ended by a line end. Room for the shape of any export.
constexpr std::size_t kNpyHeaderBytes = 128;

std::string NpyHeader(std::uint64_t snapshots, int side) {
    const std::string dict = "{'descr': '<i4', 'fortran_order': False, 'shape': (" +
                             std::to_string(snapshots) + ", " + std::to_string(side) + ", " +
                             std::to_string(side) + "), }";
    constexpr std::size_t kPrefix = 10;  // magic, version, the dictionary's length
    constexpr std::size_t kRoom = kNpyHeaderBytes - kPrefix;
    std::string header(kNpyHeaderBytes, ' ');
    constexpr char kMagic[] = {'\x93',
                               'N',
                               'U',
                               'M',
                               'P',
                               'Y',
                               '\x01',
                               '\x00',
                               static_cast<char>(kRoom & 0xff),
                               static_cast<char>(kRoom >> 8)};
    for (std::size_t i = 0; i < kPrefix; ++i) header[i] = kMagic[i];
    for (std::size_t i = 0; i < dict.size() && i + 1 < kRoom; ++i) header[kPrefix + i] = dict[i];
    header.back() = '\n';
    return header;
}

}  // namespace

void AddGridOptions(CommandLine& commandLine, GridOptions& options, std::string_view values) {
    commandLine.AddOutputFile(cli::kGridOutput, options.path, {{"values", std::string(values)}});
    auto every = std::make_shared<double>(0.0);
    commandLine.AddOutputNumber(cli::kGridEveryOutput, 1, 1e12, true, *every);
    commandLine.AfterParse([every, &options] {
        if (*every > 0) options.every = static_cast<std::uint64_t>(*every);
    });
}

std::string CheckGridOptions(const GridOptions& options, bool headless) {
    if (options.path.empty())
        return options.every > 0 ? "--grid-every needs --grid FILE" : std::string();
    if (!headless) return "--grid needs --headless";
    if (GridWriter::FormatOf(options.path) == GridWriter::Format::kNpy &&
        ResolveOutput(options.path).asItIs)
        return "--grid " + Quoted(options.path) +
               ": a .npy file's header is written last, so it must be a file, not a pipe or a "
               "device (give a .csv name to write it there)";
    return {};
}

GridWriter::Format GridWriter::FormatOf(std::string_view path) {
    if (path.size() < 4) return Format::kCsv;
    std::string extension(path.substr(path.size() - 4));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".npy" ? Format::kNpy : Format::kCsv;
}

GridWriter::GridWriter(std::ostream& out, Format format, int side, std::vector<std::string> columns)
    : out_(out), format_(format), side_(side), columns_(std::move(columns)) {
    if (format_ == Format::kNpy) {
        out_ << NpyHeader(0, side_);
        return;
    }
    out_ << "round,row,column";
    for (const std::string& column : columns_) out_ << ',' << column;
    out_ << '\n';
}

void GridWriter::Snapshot(std::int64_t round,
                          const std::function<void(int, int, std::int64_t*)>& cell) {
    std::vector<std::int64_t> values(columns_.size());
    std::string text;
    for (int row = 1; row <= side_; ++row) {
        text.clear();
        for (int column = 1; column <= side_; ++column) {
            cell(row, column, values.data());
            if (format_ == Format::kNpy) {
                const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(values[0]));
                for (int byte = 0; byte < 4; ++byte)
                    text += static_cast<char>(value >> (8 * byte) & 0xff);
                continue;
            }
            CsvLine line;
            line.Integer(round);
            line.Integer(row);
            line.Integer(column);
            for (const std::int64_t value : values) line.Integer(value);
            line.AppendTo(text);
        }
        out_ << text;
    }
    ++snapshots_;
}

std::string GridWriter::FinalHeader() const {
    return format_ == Format::kNpy ? NpyHeader(snapshots_, side_) : std::string();
}

std::string GridRowsText(const GridOptions& options) {
    return options.every == 0 ? "final" : "every " + std::to_string(options.every);
}

GridOutput::GridOutput(std::string_view program, const GridOptions& options, bool overwrite,
                       int side, std::vector<std::string> columns)
    : program_(program),
      options_(options),
      side_(side),
      columns_(std::move(columns)),
      file_(program, std::string(cli::kGridOutput.file), options.path, overwrite) {}

bool GridOutput::Open(std::ostream& err) {
    if (!file_.Open(err)) return false;
    writer_.emplace(file_.Stream(), GridWriter::FormatOf(options_.path), side_, columns_);
    return true;
}

bool GridOutput::Keeps(std::int64_t round) const {
    return options_.every > 0 && round % static_cast<std::int64_t>(options_.every) == 0;
}

bool GridOutput::Finish(std::ostream& err) {
    const auto fail = [&](const std::string& why) {
        err << program_ << ": writing the grid to " << Quoted(options_.path) << " failed: " << why
            << "; the file was not written\n";
        file_.Discard();
        return false;
    };
    const std::string header = writer_->FinalHeader();
    std::string error;
    if (!header.empty()) {
        // The array's shape is known now: written over the header's first bytes, whose length
        // stays.
        if (!file_.Complete(error)) return fail(error);
        const int fd = ::open(file_.WritingPath().c_str(), O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::pwrite(fd, header.data(), header.size(), 0) ==
                                            static_cast<ssize_t>(header.size());
        const int why = errno;
        if (fd >= 0) ::close(fd);
        if (!written) return fail(std::strerror(why));
    }
    if (RunOutputsHeld()) {
        if (!file_.Complete(error)) return fail(error);
        HoldRunOutput(HeldOutput{std::move(file_), std::string(cli::kGridOutput.file),
                                 GridRowsText(options_)});
        return true;
    }
    return file_.Close(err);
}

}  // namespace common
