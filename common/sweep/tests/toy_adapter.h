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
    std::string_view StatsHeader() const override { return "step,value,label"; }
    std::unique_ptr<Runner> NewRunner() const override;
    std::string_view LengthParameter() const override { return "steps"; }

    /// Called at the start of every run, on the run's thread (tests stop a sweep with it).
    std::function<void()> onRun;

  private:
    std::vector<Parameter> parameters_;
};

/// The toy's rows for one run (what a runner appends).
std::string ToyRows(const Settings& settings, std::uint64_t seed);

}  // namespace common::experiment::testing
