#include "tables/parameter.h"

#include "core/quoted.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace common::experiment {
namespace {

std::string IntegerText(long long value) {
    return std::to_string(value);
}

std::optional<long long> ReadInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<double> ReadReal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::string ShortestReal(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 characters hold any double
    return std::string(buffer, end);
}

Parameter Parameter::Choice(std::string name, std::vector<std::string> choices, std::string initial,
                            std::string help) {
    Parameter parameter;
    parameter.name = std::move(name);
    parameter.column = parameter.name;
    parameter.choices = std::move(choices);
    parameter.initial = std::move(initial);
    parameter.help = std::move(help);
    return parameter;
}

Parameter Parameter::Switch(std::string name, bool initial, std::string help) {
    Parameter parameter;
    parameter.name = std::move(name);
    parameter.column = parameter.name;
    parameter.kind = Kind::kSwitch;
    parameter.initial = initial ? "on" : "off";
    parameter.help = std::move(help);
    return parameter;
}

Parameter Parameter::Integer(std::string name, long long low, long long high, long long initial,
                             std::string help) {
    Parameter parameter = Real(std::move(name), static_cast<double>(low), static_cast<double>(high),
                               0, std::move(help));
    parameter.kind = Kind::kInteger;
    parameter.initial = IntegerText(initial);
    return parameter;
}

Parameter Parameter::Real(std::string name, double low, double high, double initial,
                          std::string help) {
    Parameter parameter;
    parameter.name = std::move(name);
    parameter.column = parameter.name;
    parameter.kind = Kind::kReal;
    parameter.low = low;
    parameter.high = high;
    parameter.initial = ShortestReal(initial);
    parameter.help = std::move(help);
    return parameter;
}

std::string Parameter::Allowed() const {
    switch (kind) {
        case Kind::kChoice: {
            std::string list;
            for (const auto& choice : choices) list += (list.empty() ? "" : ", ") + choice;
            return "one of " + list;
        }
        case Kind::kSwitch:
            return "off or on";
        case Kind::kInteger:
            return "a whole number from " + IntegerText(static_cast<long long>(low)) + " to " +
                   IntegerText(static_cast<long long>(high));
        case Kind::kReal:
            return "a number from " + ShortestReal(low) + " to " + ShortestReal(high);
    }
    return {};
}

std::optional<std::string> Parameter::Canonical(std::string_view text, std::string& error) const {
    switch (kind) {
        case Kind::kChoice:
            if (std::find(choices.begin(), choices.end(), text) != choices.end())
                return std::string(text);
            break;
        case Kind::kSwitch:
            if (text == "on" || text == "off") return std::string(text);
            break;
        case Kind::kInteger:
            if (const auto value = ReadInteger(text);
                value && static_cast<double>(*value) >= low && static_cast<double>(*value) <= high)
                return IntegerText(*value);
            break;
        case Kind::kReal:
            if (const auto value = ReadReal(text); value && *value >= low && *value <= high)
                return ShortestReal(*value == 0 ? 0.0 : *value);  // no "-0"
            break;
    }
    error = Quoted(text) + " is not allowed; it takes " + Allowed();
    return std::nullopt;
}

namespace {

constexpr std::size_t kMostListValues = 100000;

/// Appends the values of START:STOP:STEP to `values`, each canonical.
bool AppendRange(const Parameter& parameter, std::string_view range,
                 std::vector<std::string>& values, std::string& error) {
    const std::size_t first = range.find(':');
    const std::size_t second = range.find(':', first + 1);
    const auto fail = [&](const std::string& why) {
        error.assign(1, '\'').append(range).append("': ").append(why);
        return false;
    };
    if (second == std::string_view::npos || range.find(':', second + 1) != std::string_view::npos)
        return fail("write a range START:STOP:STEP");
    const std::string_view parts[] = {range.substr(0, first),
                                      range.substr(first + 1, second - first - 1),
                                      range.substr(second + 1)};
    std::vector<std::string> texts;
    const auto push = [&](std::string text) {
        if (values.size() + texts.size() >= kMostListValues)
            return fail("more than " + std::to_string(kMostListValues) + " values");
        texts.push_back(std::move(text));
        return true;
    };
    if (parameter.kind == Parameter::Kind::kInteger) {
        long long numbers[3];
        for (int i = 0; i < 3; ++i) {
            const auto number = ReadInteger(parts[i]);
            if (!number) return fail("START, STOP and STEP are whole numbers");
            numbers[i] = *number;
        }
        const auto [start, stop, step] = numbers;
        if (step == 0 || (stop - start) / step < 0)
            return fail("STEP must lead from START to STOP");
        for (long long value = start; step > 0 ? value <= stop : value >= stop; value += step)
            if (!push(IntegerText(value))) return false;
    } else {
        double numbers[3];
        for (int i = 0; i < 3; ++i) {
            const auto number = ReadReal(parts[i]);
            if (!number) return fail("START, STOP and STEP are numbers");
            numbers[i] = *number;
        }
        const auto [start, stop, step] = numbers;
        if (step == 0 || (stop - start) / step < 0)
            return fail("STEP must lead from START to STOP");
        const double count = std::floor((stop - start) / step + 1e-9);
        if (count >= static_cast<double>(kMostListValues))
            return fail("more than " + std::to_string(kMostListValues) + " values");
        for (long long i = 0; i <= static_cast<long long>(count); ++i) {
            // Twelve significant digits take away the steps' rounding: 0.1 + 2 * 0.1 is 0.3.
            char text[64];
            std::snprintf(text, sizeof text, "%.12g", start + static_cast<double>(i) * step);
            if (!push(text)) return false;
        }
    }
    for (const auto& text : texts) {
        const auto canonical = parameter.Canonical(text, error);
        if (!canonical) return false;
        values.push_back(*canonical);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> Parameter::ValueList(std::string_view list,
                                                             std::string& error) const {
    std::vector<std::string> values;
    std::vector<std::string> spellings;  // as given, for naming a value given twice
    if (list.empty()) {
        error = "the list of values is empty";
        return std::nullopt;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item = list.substr(start, comma - start);
        if (item.empty()) {
            error.assign("an empty value in '").append(list).append("'");
            return std::nullopt;
        }
        const std::size_t before = values.size();
        const bool range =
            (kind == Kind::kInteger || kind == Kind::kReal) && item.find(':') != item.npos;
        if (range) {
            if (!AppendRange(*this, item, values, error)) return std::nullopt;
        } else {
            const auto canonical = Canonical(item, error);
            if (!canonical) return std::nullopt;
            values.push_back(*canonical);
        }
        for (std::size_t i = before; i < values.size(); ++i) {
            spellings.emplace_back(range ? values[i] : std::string(item));
            for (std::size_t j = 0; j < i; ++j)
                if (values[j] == values[i]) {
                    error = "the value " + values[i] + " is given twice";
                    if (spellings[j] != spellings[i])
                        error += " ('" + spellings[j] + "' and '" + spellings[i] + "')";
                    return std::nullopt;
                }
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

Settings::Settings(const std::vector<Parameter>& parameters, std::vector<std::string> values)
    : parameters_(&parameters), values_(std::move(values)) {}

std::size_t Settings::Index(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_->size(); ++i)
        if ((*parameters_)[i].name == name) return i;
    throw std::logic_error("no parameter named " + std::string(name));
}

const std::string& Settings::Text(std::string_view name) const {
    return values_[Index(name)];
}

int Settings::Item(std::string_view name) const {
    const std::size_t index = Index(name);
    const auto& choices = (*parameters_)[index].choices;
    return static_cast<int>(std::find(choices.begin(), choices.end(), values_[index]) -
                            choices.begin());
}

bool Settings::On(std::string_view name) const {
    return Text(name) == "on";
}

long long Settings::Integer(std::string_view name) const {
    return *ReadInteger(Text(name));
}

double Settings::Real(std::string_view name) const {
    return *ReadReal(Text(name));
}

}  // namespace common::experiment
