#include "run/run_outputs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/png.h"
#include "cli/command_line.h"
#include "run/qt_pictures.h"

namespace common {
namespace {

/// The picture's format: its file name's extension in lower case ("png", "jpg"); PNG for a name
/// without one (/dev/stdout, a pipe).
std::string PictureFormat(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    std::string format = extension.empty() ? std::string("png") : extension.substr(1);
    for (char& c : format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return format;
}

/// The canvas as the bytes of a picture file in `format`; empty should the encoding fail.
std::string EncodePicture(const Canvas& canvas, const std::string& format) {
    if (format == "png") return EncodePng(canvas);
    std::string unused;
    const QtPictures* pictures = QtPictureWriter(unused);  // loaded when the options were checked
    return pictures != nullptr
               ? pictures->Encode(canvas.Bits(), canvas.Width(), canvas.Height(), format)
               : std::string();
}

}  // namespace

void AddRunOutputOptions(CommandLine& commandLine, RunOutputPaths& paths) {
    commandLine.AddOutputFile(cli::kStatsOutput, paths.stats);
    commandLine.AddOutputFile(cli::kPictureOutput, paths.picture);
    commandLine.AddOutputFlag(cli::kOverwriteOutput, paths.overwrite);
}

std::optional<int> CheckRunOutputOptions(
    std::string_view program, const RunOutputPaths& paths, bool headless, std::ostream& err,
    std::initializer_list<std::pair<std::string_view, std::string_view>> more) {
    for (const auto& [option, path] :
         {std::pair{"--stats", &paths.stats}, std::pair{"--picture", &paths.picture}}) {
        if (!path->empty() && !headless) {
            err << program << ": " << option << " needs --headless (see " << program
                << " --help)\n";
            return CommandLine::kUsageError;
        }
    }
    if (paths.overwrite && !headless) {
        err << program << ": --overwrite needs --headless (see " << program << " --help)\n";
        return CommandLine::kUsageError;
    }
    // One file written twice, or written over another's record, would keep only what was
    // written last.
    std::vector<std::pair<std::string, std::string>> outputs = {{"--stats", paths.stats},
                                                                {"--picture", paths.picture}};
    for (const auto& [option, path] : more) outputs.emplace_back(option, path);
    if (const std::string clash = OutputsClash(outputs); !clash.empty()) {
        err << program << ": " << clash << '\n';
        return CommandLine::kUsageError;
    }
    if (!paths.picture.empty()) {
        // PNG is libpng's; the other formats are Qt's image writer's, in the Qt module.
        const std::string format = PictureFormat(paths.picture);
        std::string why;
        const QtPictures* pictures = format == "png" ? nullptr : QtPictureWriter(why);
        if (format != "png" && pictures == nullptr) {
            err << program << ": --picture " << Quoted(paths.picture) << ": a ." << format
                << " picture needs the Qt module (.png needs none): " << why << '\n';
            return CommandLine::kUsageError;
        }
        const auto formats = pictures != nullptr ? pictures->Formats() : std::vector<std::string>{};
        if (format != "png" && std::find(formats.begin(), formats.end(), format) == formats.end()) {
            std::string list;
            for (const auto& known : formats) list += (list.empty() ? "" : ", ") + known;
            err << program << ": --picture " << Quoted(paths.picture) << ": no picture format ."
                << format << "; the extension names the format, one of " << list << '\n';
            return CommandLine::kUsageError;
        }
    }
    for (const auto& [option, path] : outputs) {
        const std::string existing = ExistingOutput(option, path);
        if (!paths.overwrite && !existing.empty()) {
            err << program << ": " << existing << '\n';
            return CommandLine::kUsageError;
        }
    }
    return std::nullopt;
}

RunOutputFiles::RunOutputFiles(std::string_view program, const RunOutputPaths& paths) {
    if (!paths.stats.empty())
        stats_.emplace(program, std::string(cli::kStatsOutput.file), paths.stats, paths.overwrite);
    if (!paths.picture.empty()) {
        picture_.emplace(program, std::string(cli::kPictureOutput.file), paths.picture,
                         paths.overwrite);
        pictureFormat_ = PictureFormat(paths.picture);
    }
}

bool RunOutputFiles::Open(std::ostream& err) {
    return (!stats_ || stats_->Open(err)) && (!picture_ || picture_->Open(err));
}

int RunOutputFiles::Finish(const Canvas* picture, std::ostream& err) {
    int status = 0;
    if (stats_ && !stats_->Close(err)) status = kOutputWriteError;
    if (picture_) {
        const std::string bytes =
            picture != nullptr ? EncodePicture(*picture, pictureFormat_) : std::string();
        std::ostream& out = picture_->Stream();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty()) out.setstate(std::ios::failbit);
        if (!picture_->Close(err)) status = kOutputWriteError;
    }
    return status;
}

}  // namespace common
