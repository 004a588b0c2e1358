#include "sweep/merge.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>

#include "core/quoted.h"
#include "io/output_file.h"
#include "sweep/exit_status.h"
#include "sweep/record_check.h"
#include "sweep/run_rows.h"
#include "sweep/stop_signal.h"
#include "sweep/sweep_file.h"
#include "sweep/sweep_record.h"

namespace common::experiment {
namespace {

/// Bytes [from, to) of a file.
std::string ReadPart(const std::string& path, std::uint64_t from, std::uint64_t to) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string part(to - from, '\0');
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    return in ? part : std::string();
}

std::string ShardName(std::uint64_t k, std::uint64_t shards, const std::string& path) {
    return "shard " + std::to_string(k) + " of " + std::to_string(shards) + " (" + Quoted(path) +
           ")";
}

/// Whether two paths name one file (the same text, or the same file through links).
bool SamePath(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string RunsText(RunBlock block) {
    return block.end - block.first == 1
               ? "run " + std::to_string(block.first)
               : "runs " + std::to_string(block.first) + " to " + std::to_string(block.end - 1);
}

/// When the whole files given are shards of a sweep cut into more shards than files, the line
/// that names the shards missing: "shard 2 of 3 (runs 16 to 23) is missing". Empty when no
/// number of shards fits.
std::string MissingShards(std::uint64_t runs, const std::vector<RunBlock>& held) {
    std::uint64_t longest = 0;
    for (const RunBlock& block : held) longest = std::max(longest, block.end - block.first);
    if (longest == 0) return {};
    const std::uint64_t low = std::max<std::uint64_t>(held.size() + 1, runs / (longest + 1));
    const std::uint64_t high = std::min<std::uint64_t>(runs, runs / longest + 2);
    for (std::uint64_t shards = low; shards <= high && shards - low < 100000; ++shards) {
        std::vector<bool> present(0);
        std::vector<std::uint64_t> found;
        bool fits = true;
        for (const RunBlock& block : held) {
            __extension__ using Wide = unsigned __int128;
            const auto k =
                static_cast<std::uint64_t>(static_cast<Wide>(block.first) * shards / runs);
            std::optional<std::uint64_t> match;
            for (const std::uint64_t candidate : {k, k + 1})
                if (candidate < shards) {
                    const RunBlock shard = ShardBlock(runs, candidate, shards);
                    if (shard.first == block.first && shard.end == block.end) match = candidate;
                }
            if (!match || (!found.empty() && *match <= found.back())) {
                fits = false;
                break;
            }
            found.push_back(*match);
        }
        if (!fits) continue;
        std::string missing;
        std::uint64_t count = 0, last = 0;
        for (std::uint64_t k = 0, i = 0; k < shards; ++k) {
            if (i < found.size() && found[i] == k) {
                ++i;
                continue;
            }
            if (++count == 1) last = k;
            if (count <= 3) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
        }
        if (count > 3) missing += " and " + std::to_string(count - 3) + " more";
        const std::string of = " of " + std::to_string(shards);
        return (count == 1 ? "shard " + missing + of + " (" +
                                 RunsText(ShardBlock(runs, last, shards)) + ") is missing"
                           : "shards " + missing + of + " are missing") +
               ": give every shard's file, in shard order";
    }
    return {};
}

}  // namespace

int MergeShards(const Adapter& adapter, const SweepPlan& plan, const SweepOptions& options,
                std::ostream& err) {
    const std::string program(adapter.Program());
    const auto& files = options.shardFiles;
    const std::uint64_t count = files.size();
    const auto refuse = [&](const std::string& why) {
        err << program << ": " << why << "; nothing merged\n";
        return kSweepBadInput;
    };
    ClearStopRequest();
    const StopSignals stopSignals;

    // --out before any shard is read: an existing file is replaced only when asked, a device or
    // a pipe is written as it is, and no shard nor its record is ever the merge's own file.
    bool replace = false;
    if (options.out != "-") {
        struct stat info {};
        const bool exists = ::stat(options.out.c_str(), &info) == 0;
        if (exists && S_ISREG(info.st_mode) && !options.overwrite)
            return refuse(Quoted(options.out) +
                          " exists and is not overwritten; give --overwrite to replace it, or "
                          "choose another --out");
        replace = exists && !S_ISDIR(info.st_mode);
        for (std::uint64_t k = 0; k < count; ++k)
            for (const std::string& ours :
                 {options.out, RecordPath(options.out), options.out + ".partial"})
                for (const std::string& theirs : {files[k], RecordPath(files[k])})
                    if (SamePath(ours, theirs))
                        return refuse("--out " + Quoted(options.out) + " would write over " +
                                      Quoted(theirs) + ", shard " + std::to_string(k) +
                                      "'s file or record");
    }

    // Each shard's record, where it has one: this program's, of this version, and the place it
    // names (shard K of N) is where the shard is given.
    std::vector<std::optional<Record>> records(count);
    std::vector<bool> present(count, false);
    std::optional<std::uint64_t> recordedShards;
    std::uint64_t namer = 0;  // the shard whose record gave the number of shards
    std::vector<std::optional<std::uint64_t>> place(count);
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::string shard = "shard " + std::to_string(k) + " of " + std::to_string(count);
        if (std::string why = NotARegularFile(files[k]); !why.empty())
            return refuse(shard + ": " + why);
        struct stat info {};
        present[k] = ::stat(files[k].c_str(), &info) == 0;
        if (!present[k]) continue;
        std::string why;
        if (!ReadRecordBeside(files[k], records[k], why)) return refuse(shard + ": " + why);
        if (!records[k]) continue;
        const std::string name = Quoted(files[k]);
        if (why = CheckRecordSource(*records[k], program, files[k], name); !why.empty())
            return refuse(why);
        const auto [K, N] = records[k]->sweep->shard.value_or(std::array<std::uint64_t, 2>{0, 1});
        if (recordedShards && *recordedShards != N)
            return refuse(name + " is shard " + std::to_string(K) + " of " + std::to_string(N) +
                          " by its record, " + Quoted(files[namer]) + " a shard of " +
                          std::to_string(*recordedShards) + ": not the shards of one sweep");
        if (!recordedShards) namer = k;
        recordedShards = N;
        place[k] = K;
    }
    const std::uint64_t shards = recordedShards.value_or(count);
    const std::string inOrder = ": give every shard's file, in shard order";
    const auto placeText = [&](std::uint64_t k) {
        return "shard " + std::to_string(*place[k]) + " of " + std::to_string(shards);
    };
    if (shards != count) {
        // Fewer (or more) files than the records' shards: name the ones missing.
        std::vector<bool> held(shards, false);
        std::optional<std::uint64_t> previous;
        for (std::uint64_t k = 0; k < count; ++k) {
            if (!present[k]) continue;
            if (!place[k])
                return refuse(std::to_string(count) + " files given where the sweep has " +
                              std::to_string(shards) + " shards (by the record of " +
                              Quoted(files[namer]) + ")" + inOrder);
            if (previous && *place[*previous] >= *place[k])
                return refuse(*place[*previous] == *place[k]
                                  ? Quoted(files[*previous]) + " and " + Quoted(files[k]) +
                                        " are both " + placeText(k) + " by their records"
                                  : Quoted(files[k]) + " (" + placeText(k) +
                                        " by its record) is given after " +
                                        Quoted(files[*previous]) + " (" + placeText(*previous) +
                                        ")" + inOrder);
            held[*place[k]] = true;
            previous = k;
        }
        std::string missing;
        std::uint64_t absent = 0, last = 0;
        for (std::uint64_t K = 0; K < shards; ++K) {
            if (held[K]) continue;
            if (++absent == 1) last = K;
            if (absent <= 3) missing += (missing.empty() ? "" : ", ") + std::to_string(K);
        }
        if (absent > 3) missing += " and " + std::to_string(absent - 3) + " more";
        const std::string of = " of " + std::to_string(shards);
        if (absent == 0)
            return refuse(std::to_string(count) + " files given for the " + std::to_string(shards) +
                          " shards of the sweep" + inOrder);
        return refuse((absent == 1
                           ? "shard " + missing + of + " (" +
                                 RunsText(ShardBlock(plan.Runs(), last, shards)) + ") is missing"
                           : "shards " + missing + of + " are missing") +
                      inOrder);
    }
    for (std::uint64_t k = 0; k < count; ++k)
        if (place[k] && *place[k] != k)
            return refuse(ShardName(k, shards, files[k]) + " is " + placeText(k) +
                          " by its record" + inOrder);

    // Every file read through: the shards' blocks, and what is wrong with them.
    std::vector<FileScan> scans;
    std::vector<RunBlock> held;
    for (std::uint64_t k = 0; k < shards; ++k) {
        const std::string name = ShardName(k, shards, files[k]);
        const std::string shard = "shard " + std::to_string(k) + " of " + std::to_string(shards);
        std::string error;
        const auto scan = ScanSweepFile(files[k], plan, RunBlock{0, plan.Runs()}, error,
                                        /*anyFirst=*/true, adapter.RowsKept());
        if (!scan) return refuse(shard + ": " + error);
        if (!scan->exists) return refuse(name + " is missing");
        scans.push_back(*scan);
        if (scan->any) held.push_back({scan->firstRun, scan->lastRun + 1});
    }
    // Without records the number of shards is the number of files; when a file does not start
    // where its shard would, more shards may have been made than files given. A shard that
    // starts where it should and ends early is short, not a smaller shard of more.
    bool startsFit = true;
    for (std::uint64_t k = 0; k < shards; ++k)
        if (scans[k].any && scans[k].firstRun != ShardBlock(plan.Runs(), k, shards).first)
            startsFit = false;
    for (std::uint64_t k = 0; k < shards; ++k) {
        const std::string name = ShardName(k, shards, files[k]);
        const FileScan& scan = scans[k];
        const RunBlock block = ShardBlock(plan.Runs(), k, shards);
        std::string runs = "; the shard's block is " + RunsText(block);
        if (records[k] && !records[k]->complete)
            runs += " (its record says interrupted; --resume " + files[k] + " finishes it)";
        if (!scan.header) return refuse(name + " is short: it ends inside its header");
        if (scan.wholeBytes != scan.size) return refuse(name + " is short: its last line is cut");
        if (block.first == block.end && !scan.any) continue;
        const bool fits = scan.any && scan.firstRun == block.first && scan.lastRun + 1 == block.end;
        if (!fits && !recordedShards && !startsFit) {
            if (std::string missing = MissingShards(plan.Runs(), held); !missing.empty())
                return refuse(missing);
        }
        if (!scan.any) return refuse(name + " is short: it has no runs" + runs);
        if (scan.firstRun != block.first || scan.lastRun + 1 > block.end)
            return refuse(name + " holds " + RunsText({scan.firstRun, scan.lastRun + 1}) +
                          " where shard " + std::to_string(k) + " of " + std::to_string(shards) +
                          " holds " + RunsText(block) + inOrder);
        if (scan.lastRun + 1 != block.end)
            return refuse(name + " is short: it ends with run " + std::to_string(scan.lastRun) +
                          runs);
    }
    // The rows are this sweep's; so must the records be, each vouching for its whole file.
    SweepOptions asShard = options;
    asShard.shards = shards;
    for (std::uint64_t k = 0; k < shards; ++k) {
        if (!records[k]) continue;
        const std::string name = ShardName(k, shards, files[k]);
        const RunBlock block = ShardBlock(plan.Runs(), k, shards);
        asShard.shard = k;
        const Record expected = SweepRecordOf(adapter, asShard, *options.seed, plan.Runs(), false,
                                              {"", true, block.end - block.first});
        if (std::string why = CheckRecordSweep(*records[k], expected, true, files[k], name);
            !why.empty())
            return refuse(why);
    }

    std::string error;
    bool busy = false;
    const std::string started = UtcTimestamp(std::chrono::system_clock::now());
    auto file = options.out == "-" ? std::optional(OutputFile::StandardOutput())
                                   : OutputFile::Replace(options.out, replace, error, &busy);
    if (!file) {
        err << program << ": "
            << (busy ? error : "cannot write " + Quoted(options.out) + ": " + error) << '\n';
        return kSweepBadInput;
    }
    const std::string where = file->Name();
    const auto stopped = [&]() -> std::optional<int> {
        const int signal = StopRequested();
        if (signal == 0) return std::nullopt;
        file->Discard();
        err << program << ": stopped by " << StopSignalName(signal)
            << (options.out == "-" ? "; standard output holds part of the merge\n"
                                   : "; nothing merged, run the merge again\n");
        return 128 + signal;
    };
    // Each shard's last run done again and compared before its bytes are copied; all of them
    // before anything is copied to standard output, which cannot be taken back.
    const auto lastRunWhole = [&](std::uint64_t k) -> std::optional<int> {
        const FileScan& scan = scans[k];
        std::string why;
        try {
            // An empty shard (more shards than runs) has no last run. The run done again is
            // written as the sweep writes it, to be held against the shard's bytes.
            TableRows rows;
            std::string lines;
            if (scan.any) {
                RunRows(*adapter.NewRunner(), adapter.Parameters(), plan, scan.lastRun, rows);
                AppendRunLines(plan, scan.lastRun, rows, lines);
            }
            if (scan.any && ReadPart(files[k], scan.lastRunStart, scan.size) != lines)
                why = ShardName(k, shards, files[k]) + " is short: its last run, " +
                      std::to_string(scan.lastRun) + ", is not whole";
        } catch (const std::exception& failure) {
            why = ShardName(k, shards, files[k]) + ": its last run failed: " + failure.what();
        }
        if (why.empty() && records[k]) {
            const RunBlock block = ShardBlock(plan.Runs(), k, shards);
            why = CheckRecordComplete(*records[k], block.end - block.first, files[k],
                                      ShardName(k, shards, files[k]));
        }
        if (const auto status = stopped()) return status;
        if (why.empty()) return std::nullopt;
        file->Discard();
        return refuse(why);
    };
    const bool checkFirst = options.out == "-";
    for (std::uint64_t k = 0; checkFirst && k < shards; ++k)
        if (const auto status = lastRunWhole(k)) return *status;
    std::string buffer(1 << 20, '\0');
    for (std::uint64_t k = 0; k < shards; ++k) {
        if (!checkFirst) {
            if (const auto status = lastRunWhole(k)) return *status;
        }
        std::ifstream in(files[k], std::ios::binary);
        if (k > 0) in.ignore(static_cast<std::streamsize>(plan.Header().size()));
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto n = static_cast<std::size_t>(in.gcount());
            if (n > 0 && !file->Append(std::string_view(buffer.data(), n), error)) {
                file->Discard();
                err << program << ": writing " << where << " failed: " << error
                    << (options.out == "-" ? "\n" : "; nothing merged\n");
                return kSweepFailed;
            }
            if (const auto status = stopped()) return *status;
        }
        if (in.bad()) {
            file->Discard();
            err << program << ": cannot read " << Quoted(files[k]) << "; nothing merged\n";
            return kSweepFailed;
        }
    }
    if (!file->Commit(error)) {
        err << program << ": writing " << where << " failed: " << error
            << (options.out == "-" ? "\n" : "; nothing merged\n");
        return kSweepFailed;
    }
    err << program << ": merged " << shards << (shards == 1 ? " shard" : " shards") << ", "
        << plan.Runs() << " runs, into " << where << '\n';
    Record record = SweepRecordOf(adapter, options, *options.seed, plan.Runs(), true,
                                  {started, true, plan.Runs()});
    if (!WriteRecord(options.out, record, error)) {
        err << program << ": " << error << '\n';
        return kSweepFailed;
    }
    return 0;
}

}  // namespace common::experiment
