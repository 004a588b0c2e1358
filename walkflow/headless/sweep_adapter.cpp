#include "sweep_adapter.h"

#include "choice_parameter.h"
#include "measures.h"
#include "recorded_run.h"

namespace walkflow {
namespace {

using common::experiment::ChoiceParameter;
using common::experiment::Parameter;
using common::experiment::RangeParameter;
using common::experiment::Settings;

class SweepRunner : public common::experiment::Runner {
  public:
    void Run(const Settings& settings, std::uint64_t seed, std::string& rows) override {
        Choices choices;
        choices.steps = static_cast<int>(settings.Integer("steps"));
        choices.crowdSize = static_cast<int>(settings.Integer("crowd-size"));
        choices.crowdForm = kCrowdFormChoice.Value(settings.Item("crowd-form"));
        choices.pause = !settings.On("no-pause");
        AppendRunMeasures(choices, seed, rows);
    }
};

class SweepAdapter : public common::experiment::Adapter {
  public:
    std::string_view Program() const override { return "walkflow"; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    std::string_view StatsHeader() const override { return kMeasuresHeader; }
    std::unique_ptr<common::experiment::Runner> NewRunner() const override {
        return std::make_unique<SweepRunner>();
    }

  private:
    std::vector<Parameter> parameters_{
        RangeParameter("steps", kStepsChoice, kStepsRange, "steps of the run"),
        RangeParameter("crowd-size", kCrowdSizeChoice, kCrowdSizeRange, "walkers per crowd"),
        ChoiceParameter("crowd-form", kCrowdFormChoice,
                        "one-shot: walkers leave past the far end; cycle: they re-enter"),
        Parameter::Switch("no-pause", !kPauseSwitch.initiallyOn, "untick \"pause\""),
    };
};

}  // namespace

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    return std::make_unique<SweepAdapter>();
}

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter(const HeadlessOptions&) {
    return MakeSweepAdapter();
}

}  // namespace walkflow
