#include "parameter.h"

#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace common::experiment {
namespace {

std::string IntegerText(long long value) {
    return std::to_string(value);
}

// Gives a value only if from_chars consumes the whole text, so "12x", " 12", "+12", an empty text
// and a number too large for long long all give nothing.
std::optional<long long> ReadInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Follows the same whole-text rule as ReadInteger. The isfinite test is needed because from_chars
// also accepts "inf" and "nan".
std::optional<double> ReadReal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

// Without a format or precision, to_chars picks the fewest digits that read back as the same
// double, whatever the locale, so 0.50 becomes "0.5".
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
    parameter.choices = std::move(choices);
    parameter.initial = std::move(initial);
    parameter.help = std::move(help);
    return parameter;
}

Parameter Parameter::Switch(std::string name, bool initial, std::string help) {
    Parameter parameter;
    parameter.name = std::move(name);
    parameter.kind = Kind::kSwitch;
    parameter.initial = initial ? "on" : "off";
    parameter.help = std::move(help);
    return parameter;
}

// Borrows the name, limits and help from Real, then replaces the kind and the placeholder initial
// value 0. The limits are kept as doubles, which hold whole numbers exactly up to 2^53.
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
            // The separator goes before every item but the first, which is recognised by the list
            // still being empty: 2, 4 and 10 give "2, 4, 10".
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

// Each accepted text returns from inside its case. Every refusal breaks out to the shared message
// at the end, so `error` is written only on failure.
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
            // Rewriting the parsed number drops leading zeros: "007" becomes "7", which ValueList
            // can then match with a plain "7".
            if (const auto value = ReadInteger(text);
                value && static_cast<double>(*value) >= low && static_cast<double>(*value) <= high)
                return IntegerText(*value);
            break;
        case Kind::kReal:
            // Negative zero equals zero but would print differently, so ValueList would miss
            // "0,-0" as a duplicate without the replacement by 0.0.
            if (const auto value = ReadReal(text); value && *value >= low && *value <= high)
                return ShortestReal(*value == 0 ? 0.0 : *value);  // no "-0"
            break;
    }
    error = Quoted(text) + " is not allowed; it takes " + Allowed();
    return std::nullopt;
}

// Keeps only a pointer to `parameters`, so that vector must outlive this object. values[i] must
// belong to parameters[i].
Settings::Settings(const std::vector<Parameter>& parameters, std::vector<std::string> values)
    : parameters_(&parameters), values_(std::move(values)) {}

// Searches by option name only, not by column. An unknown name is a mistake in the program rather
// than in the user's input, hence logic_error.
std::size_t Settings::Index(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_->size(); ++i)
        if ((*parameters_)[i].name == name) return i;
    throw std::logic_error("no parameter named " + std::string(name));
}

const std::string& Settings::Text(std::string_view name) const {
    return values_[Index(name)];
}

// A text that isn't among the choices would give the list's size, one past the last valid index.
int Settings::Item(std::string_view name) const {
    const std::size_t index = Index(name);
    const auto& choices = (*parameters_)[index].choices;
    return static_cast<int>(std::find(choices.begin(), choices.end(), values_[index]) -
                            choices.begin());
}

bool Settings::On(std::string_view name) const {
    return Text(name) == "on";
}

// Expects a text that Canonical wrote for an integer parameter, as the parse result is used
// without a test.
long long Settings::Integer(std::string_view name) const {
    return *ReadInteger(Text(name));
}

// Expects a real's canonical text, and gets back exactly the double that Canonical accepted,
// because ShortestReal loses nothing.
double Settings::Real(std::string_view name) const {
    return *ReadReal(Text(name));
}

}  // namespace common::experiment
