#include "sweep/sweep_plan.h"

#include "core/csv_line.h"

namespace common::experiment {

std::uint64_t RunSeed(std::uint64_t sweepSeed, std::uint64_t run) {
    std::uint64_t z = sweepSeed + (run + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) >> 11;
}

RunBlock ShardBlock(std::uint64_t runs, std::uint64_t shard, std::uint64_t shards) {
    __extension__ using Wide = unsigned __int128;  // runs * k overflows 64 bits
    const auto at = [&](std::uint64_t k) {
        return static_cast<std::uint64_t>(static_cast<Wide>(runs) * k / shards);
    };
    return {at(shard), at(shard + 1)};
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

SweepPlan::SweepPlan(const std::vector<Parameter>& parameters, std::string_view statsHeader,
                     const SweepOptions& options, std::uint64_t seed)
    : fixed_(options.values),
      axes_(options.axes),
      replicates_(options.replicates),
      runs_(*CountRuns(options)),
      seed_(seed),
      shard_(options.shard),
      shards_(options.shards),
      statsColumns_(CsvFieldCount(statsHeader)) {
    header_ = "run,replicate,seed,";
    for (const auto& parameter : parameters) header_ += CsvField(parameter.column) + ",";
    header_ += statsHeader;
    header_ += '\n';
}

std::vector<std::string> SweepPlan::Values(std::uint64_t run) const {
    std::vector<std::string> values = fixed_;
    std::uint64_t rest = run / replicates_;
    for (auto axis = axes_.rbegin(); axis != axes_.rend(); ++axis) {
        values[axis->parameter] = axis->values[rest % axis->values.size()];
        rest /= axis->values.size();
    }
    return values;
}

std::string SweepPlan::Prefix(std::uint64_t run) const {
    std::string prefix = std::to_string(run) + "," + std::to_string(Replicate(run)) + "," +
                         std::to_string(Seed(run)) + ",";
    for (const auto& value : Values(run)) prefix += CsvField(value) + ",";
    return prefix;
}

}  // namespace common::experiment
