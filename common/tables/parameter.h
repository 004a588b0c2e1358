#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::experiment {

/// One parameter that shapes a run, as a sweep sees it: its option name (without the dashes),
/// its column in the sweep's file, what values it takes, and the value it has when the command
/// line leaves it alone.
struct Parameter {
    enum class Kind {
        kChoice,   // one of a list of texts
        kSwitch,   // off or on
        kInteger,  // a whole number in [low, high]
        kReal,     // a real number in [low, high]
    };

    std::string name;    // the option: "crowd-size"
    std::string column;  // the file's column, which R and pandas take as it is: "crowd_size"
    Kind kind = Kind::kChoice;
    std::vector<std::string> choices;  // kChoice: the allowed texts, item 0 first
    double low = 0;                    // kInteger, kReal: the smallest value allowed
    double high = 0;                   // kInteger, kReal: the largest value allowed
    std::string initial;               // the value when neither fixed nor varied (canonical)
    std::string help;

    static Parameter Choice(std::string name, std::vector<std::string> choices, std::string initial,
                            std::string help = {});
    static Parameter Switch(std::string name, bool initial, std::string help = {});
    static Parameter Integer(std::string name, long long low, long long high, long long initial,
                             std::string help = {});
    static Parameter Real(std::string name, double low, double high, double initial,
                          std::string help = {});

    /// Whether `text` names this parameter: its option name or its column.
    bool Named(std::string_view text) const { return text == name || text == column; }

    /// The value that `text` names, written the one way the sweep's file writes it (a real in its
    /// shortest form that reads back exactly, an integer without sign or leading zeros), or
    /// nothing with `error` saying why `text` is not allowed ("'7' is not allowed; it takes ...").
    std::optional<std::string> Canonical(std::string_view text, std::string& error) const;
    /// What values are allowed, for messages and help: "one of 2, 4, 10", "off or on", ...
    std::string Allowed() const;
    /// The canonical values a `--vary` list names, in order: items separated by commas, each a
    /// value or, for numbers, START:STOP:STEP (START, START + STEP, ... up to STOP, which is
    /// included when the steps reach it within rounding). A value named twice, in whatever
    /// spelling ("0.5,0.50,.5"), is refused naming it. Returns nothing with `error` saying why.
    std::optional<std::vector<std::string>> ValueList(std::string_view list,
                                                      std::string& error) const;
};

/// The shortest text of `value` that reads back as exactly `value`.
std::string ShortestReal(double value);

/// The values of a run's parameters, in the adapter's order of parameters, each in canonical
/// form; the accessors read them by option name.
class Settings {
  public:
    Settings(const std::vector<Parameter>& parameters, std::vector<std::string> values);

    const std::string& Text(std::string_view name) const;
    /// kChoice: the index of the value in the parameter's list, counted from 0.
    int Item(std::string_view name) const;
    /// kSwitch: true when on.
    bool On(std::string_view name) const;
    long long Integer(std::string_view name) const;
    double Real(std::string_view name) const;

    const std::vector<std::string>& Values() const { return values_; }

  private:
    std::size_t Index(std::string_view name) const;

    const std::vector<Parameter>* parameters_;
    std::vector<std::string> values_;
};

}  // namespace common::experiment
