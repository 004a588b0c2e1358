#include "sweep/tests/toy_adapter.h"

namespace common::experiment::testing {
namespace {

class ToyRunner : public Runner {
  public:
    explicit ToyRunner(const ToyAdapter& adapter) : adapter_(adapter) {}
    void Run(const Settings& settings, std::uint64_t seed, TableRows& rows) override {
        if (adapter_.onRun) adapter_.onRun();
        AddToyRows(settings, seed, rows);
    }

  private:
    const ToyAdapter& adapter_;
};

}  // namespace

ToyAdapter::ToyAdapter()
    : parameters_{Parameter::Choice("shape", {"square", "hex", "ring"}, "square", "the grid"),
                  Parameter::Switch("noisy", false, "adds noise"),
                  Parameter::Integer("steps", 1, 1000, 3, "steps of a run"),
                  Parameter::Real("rate", 0, 1, 0.5, "the chance of a move")} {}

std::unique_ptr<Runner> ToyAdapter::NewRunner() const {
    return std::make_unique<ToyRunner>(*this);
}

std::string ToyRows(const Settings& settings, std::uint64_t seed) {
    TableRows rows;
    AddToyRows(settings, seed, rows);
    std::string text;
    rows.AppendCsv(text);
    return text;
}

void AddToyRows(const Settings& settings, std::uint64_t seed, TableRows& rows) {
    std::uint64_t state = seed ^ (static_cast<std::uint64_t>(settings.Item("shape")) << 40);
    const auto next = [&state] {  // SplitMix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    double value = settings.Real("rate");
    for (long long step = 0; step <= settings.Integer("steps"); ++step) {
        value = value * 0.9 +
                static_cast<double>(next() >> 11) * 0x1.0p-53 * (settings.On("noisy") ? 0.5 : 0.1);
        rows.Integer(step).Real(value).Text(settings.Text("shape")).EndRow();
    }
}

}  // namespace common::experiment::testing
