#pragma once
// A program's part of `<program> --sweep`, made from its parameter table (parameter_table.h):
// every parameter becomes one of the sweep's parameters, by its command-line name and its
// column, with its
// range or items, its default and its help, and each run sets the parameters' fields of a fresh
// `Choices{}` from the run's settings.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/adapter.h"
#include "tables/parameter.h"
#include "tables/parameter_table.h"

namespace common {

template <typename Choices>
class TableAdapter final : public experiment::Adapter {
  public:
    /// Adds the rows of one run's measures table to `rows` as values: the run that
    /// `--headless --seed SEED --stats` makes with these choices.
    using AppendRows = void (*)(const Choices&, std::uint64_t seed, TableRows& rows);

    /// `lengthParameter`: the option of the parameter that sets a run's rounds (steps).
    template <typename... Entries>
    TableAdapter(std::string_view program, const ParameterTable<Entries...>& table,
                 TableSchema statsColumns, AppendRows append, std::string_view lengthParameter = {})
        : program_(program),
          statsColumns_(std::move(statsColumns)),
          append_(append),
          lengthParameter_(lengthParameter) {
        table.ForEach([this](const auto& parameter) {
            Add(parameter);
            parameters_.back().column = std::string(parameter.column);
        });
    }
    /// The stats columns made by `statsColumns` each time they are asked for: a measure
    /// table's columns follow the groups of measures that the command line chose, which it has
    /// once the sweep's options are parsed (the sweep asks for them on its own thread after that).
    template <typename... Entries>
    TableAdapter(std::string_view program, const ParameterTable<Entries...>& table,
                 TableSchema (*statsColumns)(), AppendRows append,
                 std::string_view lengthParameter = {})
        : TableAdapter(program, table, TableSchema(), append, lengthParameter) {
        makeColumns_ = statsColumns;
    }

    std::string_view Program() const override { return program_; }
    const std::vector<experiment::Parameter>& Parameters() const override { return parameters_; }
    TableSchema StatsColumns() const override {
        return makeColumns_ != nullptr ? makeColumns_() : statsColumns_;
    }
    std::unique_ptr<experiment::Runner> NewRunner() const override {
        return std::make_unique<ChoicesRunner>(*this);
    }
    std::string_view LengthParameter() const override { return lengthParameter_; }
    /// `problem` says why choices that each parameter allows do not fit together (or nothing);
    /// a sweep is refused before its first run when one of its combinations does not.
    void CheckChoicesWith(std::string (*problem)(const Choices&)) { problem_ = problem; }
    std::string SettingsProblem(const experiment::Settings& settings) const override {
        if (problem_ == nullptr) return {};
        Choices choices{};
        for (const Setter& set : setters_) set(settings, choices);
        return problem_(choices);
    }

  private:
    using Settings = experiment::Settings;
    using Setter = std::function<void(const Settings&, Choices&)>;

    class ChoicesRunner final : public experiment::Runner {
      public:
        explicit ChoicesRunner(const TableAdapter& adapter) : adapter_(adapter) {}
        void Run(const Settings& settings, std::uint64_t seed, TableRows& rows) override {
            Choices choices{};
            for (const Setter& set : adapter_.setters_) set(settings, choices);
            adapter_.append_(choices, seed, rows);
        }

      private:
        const TableAdapter& adapter_;
    };

    template <typename T, std::size_t N>
    void Add(const NumberParameter<Choices, T, N>& parameter) {
        const std::string name(parameter.option);
        const T initial = Choices{}.*parameter.field;
        const std::string help(parameter.help);
        if constexpr (std::is_integral_v<T>) {
            parameters_.push_back(experiment::Parameter::Integer(
                name, parameter.range.low, parameter.range.high, initial, help));
            setters_.push_back([name, &parameter](const Settings& settings, Choices& choices) {
                choices.*parameter.field = static_cast<T>(settings.Integer(name));
            });
        } else {
            parameters_.push_back(experiment::Parameter::Real(name, parameter.range.low,
                                                              parameter.range.high, initial, help));
            setters_.push_back([name, &parameter](const Settings& settings, Choices& choices) {
                choices.*parameter.field = static_cast<T>(settings.Real(name));
            });
        }
    }

    template <typename T, std::size_t N>
    void Add(const ItemParameter<Choices, T, N>& parameter) {
        const std::string name(parameter.option);
        parameters_.push_back(experiment::Parameter::Choice(name, parameter.window.OptionTexts(),
                                                            DefaultText(parameter),
                                                            std::string(parameter.help)));
        setters_.push_back([name, &parameter](const Settings& settings, Choices& choices) {
            choices.*parameter.field = parameter.window.Value(settings.Item(name));
        });
    }

    void Add(const SwitchParameter<Choices>& parameter) {
        const std::string name(parameter.option);
        parameters_.push_back(experiment::Parameter::Switch(name, SwitchOn(parameter, Choices{}),
                                                            std::string(parameter.help)));
        setters_.push_back([name, &parameter](const Settings& settings, Choices& choices) {
            choices.*parameter.field = settings.On(name) == parameter.optionTicks;
        });
    }

    std::string_view program_;
    TableSchema statsColumns_;
    std::string (*problem_)(const Choices&) = nullptr;
    TableSchema (*makeColumns_)() = nullptr;
    AppendRows append_;
    std::string_view lengthParameter_;
    std::vector<experiment::Parameter> parameters_;
    std::vector<Setter> setters_;
};

}  // namespace common
