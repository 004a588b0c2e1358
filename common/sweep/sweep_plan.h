#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_rows.h"
#include "sweep/sweep_options.h"
#include "tables/parameter.h"

namespace common::experiment {

/// The seed of run `run` of a sweep seeded with `sweepSeed`: the top 53 bits of the (run + 1)-th
/// output of a SplitMix64 generator started at `sweepSeed`, that is
/// Mix(sweepSeed + (run + 1) * 0x9E3779B97F4A7C15) >> 11 with SplitMix64's output function Mix.
/// Below 2^53, it reads back exactly wherever a reader takes numbers as doubles (R, spreadsheets,
/// JavaScript). It depends on nothing else, so threads and shards never change a run.
std::uint64_t RunSeed(std::uint64_t sweepSeed, std::uint64_t run);

/// Seeds the programs choose stay below this, so that they survive any reader.
inline constexpr std::uint64_t kChosenSeedLimit = std::uint64_t{1} << 53;

/// Runs [first, end) of a sweep.
struct RunBlock {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
};

/// The K-th of N contiguous blocks of `runs` runs: [runs * K / N, runs * (K + 1) / N).
RunBlock ShardBlock(std::uint64_t runs, std::uint64_t shard, std::uint64_t shards);

/// A sweep's list of runs and the text of its file: what each run sets and seeds, and the
/// header and the columns each of its rows starts with.
class SweepPlan {
  public:
    SweepPlan(const std::vector<Parameter>& parameters, std::string_view statsHeader,
              const SweepOptions& options, std::uint64_t seed);
    /// The stats columns as the adapter declares them (Adapter::StatsColumns).
    SweepPlan(const std::vector<Parameter>& parameters, const TableSchema& statsColumns,
              const SweepOptions& options, std::uint64_t seed)
        : SweepPlan(parameters, statsColumns.Header(), options, seed) {
        statsColumns_ = statsColumns.Size();
    }

    std::uint64_t Runs() const { return runs_; }
    /// The block that the options' --shard asks for (all runs without --shard).
    RunBlock Block() const { return ShardBlock(runs_, shard_, shards_); }
    /// "run,replicate,seed,<parameters>,<stats>\n".
    const std::string& Header() const { return header_; }
    /// How many stats columns the header has, after the sweep's own.
    std::size_t StatsColumns() const { return statsColumns_; }

    std::uint64_t Replicate(std::uint64_t run) const { return run % replicates_; }
    /// Runs of one combination of the axes' values: runs k x Replicates() ... are one each.
    std::uint64_t Replicates() const { return replicates_; }
    std::uint64_t Seed(std::uint64_t run) const { return RunSeed(seed_, run); }
    /// The parameters' values of a run, in canonical form.
    std::vector<std::string> Values(std::uint64_t run) const;
    /// The columns that every row of a run starts with, up to and with the comma before the
    /// stats: "run,replicate,seed,<values>,".
    std::string Prefix(std::uint64_t run) const;

  private:
    std::vector<std::string> fixed_;
    std::vector<Axis> axes_;
    std::uint64_t replicates_;
    std::uint64_t runs_;
    std::uint64_t seed_;
    std::uint64_t shard_;
    std::uint64_t shards_;
    std::string header_;
    std::size_t statsColumns_;
};

/// `text` as one CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace common::experiment
