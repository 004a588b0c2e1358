#include "sweep_adapter.h"

#include "choice_parameter.h"
#include "measures.h"
#include "recorded_run.h"

namespace sortgrid {
namespace {

using common::experiment::ChoiceParameter;
using common::experiment::Parameter;
using common::experiment::RangeParameter;
using common::experiment::Settings;

class SweepRunner : public common::experiment::Runner {
  public:
    void Run(const Settings& settings, std::uint64_t seed, std::string& rows) override {
        Choices choices;
        choices.rounds = static_cast<int>(settings.Integer("rounds"));
        choices.minimum = settings.Real("minimum");
        choices.lifeTime = settings.On("lifetime");
        AppendRunMeasures(choices, seed, rows);
    }
};

class SweepAdapter : public common::experiment::Adapter {
  public:
    std::string_view Program() const override { return "sortgrid"; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    std::string_view StatsHeader() const override { return kMeasuresHeader; }
    std::unique_ptr<common::experiment::Runner> NewRunner() const override {
        return std::make_unique<SweepRunner>();
    }

  private:
    std::vector<Parameter> parameters_{
        RangeParameter("rounds", kRoundsChoice, kRoundsRange, "rounds to run"),
        RangeParameter("minimum", kMinimumChoice, kMinimumRange,
                       "share of like neighbours a resident needs to be content"),
        Parameter::Switch("lifetime", kLifeTimeSwitch.initiallyOn,
                          "run every round even when nobody moves"),
    };
};

}  // namespace

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    return std::make_unique<SweepAdapter>();
}

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter(const HeadlessOptions&) {
    return MakeSweepAdapter();
}

}  // namespace sortgrid
