#include "merge.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "sweep.h"
#include "sweep_file.h"
#include "sweep_record.h"

namespace common::experiment {
namespace {

/// Bytes [from, to) of a file.
std::string ReadPart(const std::string& path, std::uint64_t from, std::uint64_t to) {
    // A failed seek or a short read gives an empty string, which then differs from the rows the
    // caller expects.
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string part(to - from, '\0');
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    return in ? part : std::string();
}

/// Empty when shard `k` of the files is whole, else why not.
std::string CheckShard(const Adapter& adapter, const SweepPlan& plan, const std::string& path,
                       std::uint64_t k, std::uint64_t shards) {
    const std::string name =
        "shard " + std::to_string(k) + "/" + std::to_string(shards) + " (" + path + ")";
    const RunBlock block = ShardBlock(plan.Runs(), k, shards);
    std::string error;
    const auto scan = ScanSweepFile(path, plan, block, error);
    if (!scan) return name + ": " + error;
    if (!scan->exists) return name + " is missing";
    if (!scan->header) return name + " is short: it ends inside its header";
    if (scan->wholeBytes != scan->size) return name + " is short: its last line is cut";
    if (block.first == block.end) return {};
    const std::string runs =
        "; its runs are " + std::to_string(block.first) + " to " + std::to_string(block.end - 1);
    if (!scan->any) return name + " is short: it has no runs" + runs;
    if (scan->lastRun + 1 != block.end)
        return name + " is short: it ends with run " + std::to_string(scan->lastRun) + runs;
    std::string rows;
    const std::string expected =
        RunRows(*adapter.NewRunner(), adapter.Parameters(), plan, scan->lastRun, rows);
    if (ReadPart(path, scan->lastRunStart, scan->size) != expected)
        return name + " is short: its last run, " + std::to_string(scan->lastRun) +
               ", is not whole";
    return {};
}

}  // namespace

int MergeShards(const Adapter& adapter, const SweepPlan& plan, const SweepOptions& options,
                std::ostream& err) {
    const std::string program(adapter.Program());
    const auto& files = options.shardFiles;
    const std::uint64_t shards = files.size();
    for (std::uint64_t k = 0; k < shards; ++k) {
        std::string why;
        try {
            why = CheckShard(adapter, plan, files[k], k, shards);
        } catch (const std::exception& error) {
            why = "shard " + std::to_string(k) + ": its last run failed: " + error.what();
        }
        if (!why.empty()) {
            err << program << ": " << why << "; nothing merged\n";
            return kSweepBadInput;
        }
    }

    std::string error;
    const std::string started = UtcTimestamp(std::chrono::system_clock::now());
    auto file = options.out == "-" ? std::optional(OutputFile::StandardOutput())
                                   : OutputFile::Create(options.out, error);
    if (!file) {
        err << program << ": " << error << '\n';
        return kSweepBadInput;
    }
    std::string buffer(1 << 20, '\0');
    for (std::uint64_t k = 0; k < shards; ++k) {
        std::ifstream in(files[k], std::ios::binary);
        if (k > 0) in.ignore(static_cast<std::streamsize>(plan.Header().size()));
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto n = static_cast<std::size_t>(in.gcount());
            if (n > 0 && !file->Append(std::string_view(buffer.data(), n), error)) {
                err << program << ": writing " << options.out << " failed: " << error << '\n';
                return kSweepFailed;
            }
        }
    }
    err << program << ": merged " << shards << (shards == 1 ? " shard" : " shards") << ", "
        << plan.Runs() << " runs, into " << (options.out == "-" ? "standard output" : options.out)
        << '\n';
    Record record = SweepRecordOf(adapter, options, *options.seed, plan.Runs(), true,
                                  {started, true, plan.Runs()});
    if (!WriteRecord(options.out, record, error)) {
        err << program << ": " << error << '\n';
        return kSweepFailed;
    }
    return 0;
}

}  // namespace common::experiment
