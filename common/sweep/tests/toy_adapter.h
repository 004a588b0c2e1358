#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tables/adapter.h"

namespace common::experiment::testing {

/// A toy program to sweep: a few parameters of every kind and a "model" whose rows are a pure
/// function of its seed and parameters, cheap enough to run thousands of times in a test.
class ToyAdapter : public Adapter {
  public:
    ToyAdapter();
    std::string_view Program() const override { return "toy"; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    TableSchema StatsColumns() const override {
        return TableSchema({{"step", ColumnKind::kInteger},
                            {"value", ColumnKind::kReal},
                            {"label", ColumnKind::kText}});
    }
    std::unique_ptr<Runner> NewRunner() const override;
    std::string_view LengthParameter() const override { return "steps"; }

    /// Called at the start of every run, on the run's thread (tests stop a sweep with it).
    std::function<void()> onRun;

  private:
    std::vector<Parameter> parameters_;
};

/// The toy's rows for one run as CSV lines (what a runner adds, as a sweep writes it).
std::string ToyRows(const Settings& settings, std::uint64_t seed);
/// The toy's rows for one run, added to `rows` (what a runner adds).
void AddToyRows(const Settings& settings, std::uint64_t seed, TableRows& rows);

}  // namespace common::experiment::testing
