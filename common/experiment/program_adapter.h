#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "adapter.h"
#include "choice_table.h"
#include "parameter.h"

namespace common::experiment {

/// A program's adapter, declared one parameter at a time, each bound to the field of the
/// program's `Choices` that it sets:
///
///     auto adapter = std::make_unique<ProgramAdapter<Choices>>("sortgrid", kMeasuresHeader,
///                                                              AppendRunMeasures);
///     adapter->Range("minimum", &Choices::minimum, kMinimumChoice, kMinimumRange, "...")
///         .Switch("lifetime", &Choices::lifeTime, kLifeTimeSwitch, "...");
///
/// A run starts from `Choices{}`, sets every parameter's field from the run's settings and hands
/// the choices to `append`, the run that `--headless --stats` makes, which appends its rows.
template <typename Choices>
class ProgramAdapter final : public Adapter {
  public:
    using AppendRows = void (*)(const Choices&, std::uint64_t seed, std::string& rows);

    ProgramAdapter(std::string_view program, std::string_view statsHeader, AppendRows append)
        : program_(program), statsHeader_(statsHeader), append_(append) {}

    /// A window's choice group whose rule reads a number: any value in `range` (whole numbers
    /// for an integer field), the window's initial item as the default.
    template <typename T, std::size_t N>
    ProgramAdapter& Range(std::string name, T Choices::*field, const ChoiceTable<T, N>& table,
                          ValueRange<T> range, std::string help) {
        if constexpr (std::is_integral_v<T>) {
            Add(Parameter::Integer(name, range.low, range.high, table.InitialValue(),
                                   std::move(help)),
                [name, field](const Settings& settings, Choices& choices) {
                    choices.*field = static_cast<T>(settings.Integer(name));
                });
        } else {
            Add(Parameter::Real(name, range.low, range.high, table.InitialValue(), std::move(help)),
                [name, field](const Settings& settings, Choices& choices) {
                    choices.*field = static_cast<T>(settings.Real(name));
                });
        }
        return *this;
    }

    /// A window's choice group as one of its items, named as the command line names them, the
    /// window's initial item as the default.
    template <typename T, std::size_t N>
    ProgramAdapter& Choice(std::string name, T Choices::*field, const ChoiceTable<T, N>& table,
                           std::string help) {
        std::vector<std::string> texts = table.OptionTexts();
        std::string initial = texts[static_cast<std::size_t>(table.initialItem)];
        Add(Parameter::Choice(name, std::move(texts), std::move(initial), std::move(help)),
            [name, field, &table](const Settings& settings, Choices& choices) {
                choices.*field = table.Value(settings.Item(name));
            });
        return *this;
    }

    /// A check box: on ticks it.
    ProgramAdapter& Switch(std::string name, bool Choices::*field, const SwitchItem& item,
                           std::string help) {
        return AddSwitch(std::move(name), field, item, std::move(help), true);
    }

    /// A check box named for its unticking (`no-pause`): on unticks it.
    ProgramAdapter& Unticking(std::string name, bool Choices::*field, const SwitchItem& item,
                              std::string help) {
        return AddSwitch(std::move(name), field, item, std::move(help), false);
    }

    std::string_view Program() const override { return program_; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    std::string_view StatsHeader() const override { return statsHeader_; }
    std::unique_ptr<Runner> NewRunner() const override {
        return std::make_unique<ChoicesRunner>(*this);
    }

  private:
    using Setter = std::function<void(const Settings&, Choices&)>;

    class ChoicesRunner final : public Runner {
      public:
        explicit ChoicesRunner(const ProgramAdapter& adapter) : adapter_(adapter) {}
        void Run(const Settings& settings, std::uint64_t seed, std::string& rows) override {
            Choices choices{};
            for (const Setter& set : adapter_.setters_) set(settings, choices);
            adapter_.append_(choices, seed, rows);
        }

      private:
        const ProgramAdapter& adapter_;
    };

    void Add(Parameter parameter, Setter setter) {
        parameters_.push_back(std::move(parameter));
        setters_.push_back(std::move(setter));
    }

    ProgramAdapter& AddSwitch(std::string name, bool Choices::*field, const SwitchItem& item,
                              std::string help, bool onTicks) {
        Add(Parameter::Switch(name, item.initiallyOn == onTicks, std::move(help)),
            [name, field, onTicks](const Settings& settings, Choices& choices) {
                choices.*field = settings.On(name) == onTicks;
            });
        return *this;
    }

    std::string_view program_;
    std::string_view statsHeader_;
    AppendRows append_;
    std::vector<Parameter> parameters_;
    std::vector<Setter> setters_;
};

}  // namespace common::experiment
