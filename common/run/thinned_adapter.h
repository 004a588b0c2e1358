#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/row_thinning.h"
#include "tables/adapter.h"

namespace common {

/// A program's adapter whose runs keep only the rows `--every N` or `--final` asks for. The
/// thinning is a pure function of each run's rows, so threads, shards, resumes and merges (which
/// do a shard's last run again) still give the same bytes.
class ThinnedAdapter final : public experiment::Adapter {
  public:
    ThinnedAdapter(const experiment::Adapter& inner, RowThinning thinning)
        : inner_(inner), thinning_(thinning) {}
    std::string_view Program() const override { return inner_.Program(); }
    const std::vector<experiment::Parameter>& Parameters() const override {
        return inner_.Parameters();
    }
    TableSchema StatsColumns() const override { return inner_.StatsColumns(); }
    std::unique_ptr<experiment::Runner> NewRunner() const override;
    std::string RowsKept() const override;
    std::string_view LengthParameter() const override { return inner_.LengthParameter(); }
    std::string SettingsProblem(const experiment::Settings& settings) const override {
        return inner_.SettingsProblem(settings);
    }

  private:
    const experiment::Adapter& inner_;
    RowThinning thinning_;
};

/// "every N", "final" or "all".
std::string RowsKeptText(const RowThinning& thinning);

}  // namespace common
