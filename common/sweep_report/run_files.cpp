/*
 * Finishes the files of a single run once it has ended: thins the stats table in place, then
 * writes a record beside each file that the command line names. A small option reader finds the
 * names in the command, and FinishRunFiles uses it both to list the files and to tell the stats
 * table from the others. Thinning comes first, and the first failure ends the work.
 */
#include "run_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "record.h"
#include "run_record.h"
#include "thinned_adapter.h"

namespace common {
namespace {

// Reads "--name value" and "--name=value"; the last one given wins, and an absent option gives an
// empty string. Index 0 is the program itself and is skipped.
std::string OptionValue(const std::vector<std::string>& command, const std::string& name) {
    const std::string option = "--" + name;
    std::string value;
    for (std::size_t i = 1; i < command.size(); ++i) {
        if (command[i] == option && i + 1 < command.size()) value = command[i + 1];
        if (command[i].starts_with(option + "=")) value = command[i].substr(option.size() + 1);
    }
    return value;
}

}  // namespace

std::vector<std::string> RunFilesNamed(const std::vector<std::string>& command) {
    std::vector<std::string> files;
    for (const char* name : {"stats", "picture", "trajectory", "movie"})
        if (std::string value = OptionValue(command, name); !value.empty())
            files.push_back(std::move(value));
    return files;
}

std::string StatsFileNamed(const std::vector<std::string>& command) {
    return OptionValue(command, "stats");
}

bool ThinTableFile(const std::string& path, const RowThinning& thinning, std::string& error) {
    struct stat status {};
    // Nothing to thin, no such file, or a pipe or device: all count as done, since only a regular
    // file is to be replaced by renaming.
    if (thinning.KeepsAll() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const std::size_t headerEnd = text.find('\n');
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    if (headerEnd == std::string::npos) return true;
    std::string rows = text.substr(headerEnd + 1);
    ThinRunRows(rows, thinning);
    // Lies beside the table, so the rename stays within one directory and replaces the table in
    // one step.
    const std::string temporary = path + ".thinning";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.substr(0, headerEnd + 1) << rows;
        out.flush();
        // Tested after the flush, so that a full disk is noticed before the table is replaced.
        if (!out) {
            std::remove(temporary.c_str());
            error = "cannot write " + path;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

int FinishRunFiles(const experiment::Adapter& adapter, const std::vector<std::string>& command,
                   std::optional<std::uint64_t> seed, const std::string& started,
                   const RowThinning& thinning, std::ostream& err) {
    const std::string program(adapter.Program());
    std::string error;
    if (const std::string stats = StatsFileNamed(command);
        !stats.empty() && !ThinTableFile(stats, thinning, error)) {
        err << program << ": " << error << '\n';
        return 1;
    }
    for (const auto& file : RunFilesNamed(command)) {
        Record record = SingleRunRecord(adapter, command, seed, started);
        // Only the table was thinned, so only its record says which rows were kept.
        if (file == StatsFileNamed(command)) record.rows = RowsKeptText(thinning);
        if (!WriteRecord(file, record, error)) {
            err << program << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace common
