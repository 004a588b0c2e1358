#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "canvas/png.h"
#include "command_line.h"

namespace common {

void AddRunOutputOptions(CommandLine& commandLine, RunOutputPaths& paths) {
    commandLine.AddFile("stats",
                        "With --headless: write the measures of every round (step) to FILE as "
                        "CSV; row 0 is the start",
                        paths.stats);
    commandLine.AddFile("picture",
                        "With --headless: write the world view after the run to FILE as PNG",
                        paths.picture);
}

std::optional<int> CheckRunOutputOptions(std::string_view program, const RunOutputPaths& paths,
                                         bool headless, std::ostream& err,
                                         std::initializer_list<std::string_view> more) {
    for (const auto& [option, path] :
         {std::pair{"--stats", &paths.stats}, std::pair{"--picture", &paths.picture}}) {
        if (!path->empty() && !headless) {
            err << program << ": " << option << " needs --headless (see " << program
                << " --help)\n";
            return CommandLine::kUsageError;
        }
    }
    // One file written twice would keep only what was written last.
    const auto key = [](const std::filesystem::path& path) {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(path, error).lexically_normal();
        const auto canonical = std::filesystem::weakly_canonical(absolute, error);
        return error ? absolute : canonical;
    };
    std::vector<std::filesystem::path> named;
    for (const std::string_view path :
         {std::string_view(paths.stats), std::string_view(paths.picture)})
        if (!path.empty()) named.push_back(path);
    for (const std::string_view path : more)
        if (!path.empty()) named.push_back(path);
    for (std::size_t i = 0; i < named.size(); ++i) {
        for (std::size_t j = i + 1; j < named.size(); ++j) {
            if (key(named[i]) == key(named[j])) {
                err << program << ": two outputs name the same file " << Quoted(named[j].string())
                    << '\n';
                return CommandLine::kUsageError;
            }
        }
    }
    return std::nullopt;
}

RunOutputFiles::RunOutputFiles(std::string_view program, const RunOutputPaths& paths) {
    if (!paths.stats.empty()) stats_.emplace(program, "measures", paths.stats);
    if (!paths.picture.empty()) picture_.emplace(program, "picture", paths.picture);
}

bool RunOutputFiles::Open(std::ostream& err) {
    // An output not asked for counts as opened. When the measures file fails, the picture is not
    // tried.
    return (!stats_ || stats_->Open(err)) && (!picture_ || picture_->Open(err));
}

int RunOutputFiles::Finish(const Canvas* picture, std::ostream& err) {
    int status = 0;
    if (stats_ && !stats_->Close(err)) status = kOutputWriteError;
    if (picture_) {
        const std::string png = picture != nullptr ? EncodePng(*picture) : std::string();
        std::ostream& out = picture_->Stream();
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (png.empty()) out.setstate(std::ios::failbit);
        if (!picture_->Close(err)) status = kOutputWriteError;
    }
    return status;
}

}  // namespace common
