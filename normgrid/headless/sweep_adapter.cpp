#include "sweep_adapter.h"

#include "choice_parameter.h"
#include "measures.h"
#include "recorded_run.h"

namespace normgrid {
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
        choices.pmutation = settings.Real("pmutation");
        choices.dimSize = kDimSizeChoice.Value(settings.Item("dimsize"));
        choices.initialDist = settings.Real("initial-dist");
        choices.mutation = settings.On("mutation");
        choices.punishment = settings.On("punishment");
        AppendRunMeasures(choices, seed, rows);
    }
};

class SweepAdapter : public common::experiment::Adapter {
  public:
    std::string_view Program() const override { return "normgrid"; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    std::string_view StatsHeader() const override { return kMeasuresHeader; }
    std::unique_ptr<common::experiment::Runner> NewRunner() const override {
        return std::make_unique<SweepRunner>();
    }

  private:
    std::vector<Parameter> parameters_{
        RangeParameter("rounds", kRoundsChoice, kRoundsRange, "rounds to run"),
        RangeParameter("pmutation", kPmutationChoice, kPmutationRange,
                       "chance that a position flips in a trial variation"),
        ChoiceParameter("dimsize", kDimSizeChoice, "strategy positions that take part"),
        RangeParameter("initial-dist", kInitialDistChoice, kInitialDistRange,
                       "chance that an initial strategy bit is 0"),
        Parameter::Switch("mutation", kMutationSwitch.initiallyOn,
                          "background mutation after every round"),
        Parameter::Switch("punishment", kPunishmentSwitch.initiallyOn,
                          "agents punish disagreeing neighbours"),
    };
};

}  // namespace

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    return std::make_unique<SweepAdapter>();
}

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter(const HeadlessOptions&) {
    return MakeSweepAdapter();
}

}  // namespace normgrid
