#include "run/thinned_adapter.h"

#include "cli/command_line.h"
#include "core/quoted.h"

namespace common {
namespace {

class ThinnedRunner final : public experiment::Runner {
  public:
    ThinnedRunner(std::unique_ptr<experiment::Runner> inner, RowThinning thinning)
        : inner_(std::move(inner)), thinning_(thinning) {}
    void Run(const experiment::Settings& settings, std::uint64_t seed, TableRows& rows) override {
        const std::size_t before = rows.Size();
        inner_->Run(settings, seed, rows);
        ThinRunRows(rows, thinning_, before);
    }

  private:
    std::unique_ptr<experiment::Runner> inner_;
    RowThinning thinning_;
};

}  // namespace

std::unique_ptr<experiment::Runner> ThinnedAdapter::NewRunner() const {
    return std::make_unique<ThinnedRunner>(inner_.NewRunner(), thinning_);
}

std::string ThinnedAdapter::RowsKept() const {
    return RowsKeptText(thinning_);
}

std::string RowsKeptText(const RowThinning& thinning) {
    if (thinning.finalOnly) return "final";
    if (thinning.every > 1) return "every " + std::to_string(thinning.every);
    return "all";
}

std::optional<RowThinning> TakeRowThinning(std::vector<std::string>& args, std::string& error) {
    RowThinning thinning;
    bool every = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--final") {
            if (thinning.finalOnly) {
                error = "--final is given twice";
                return std::nullopt;
            }
            thinning.finalOnly = true;
        } else if (arg == "--every" || arg.starts_with("--every=")) {
            if (every) {
                error = "--every is given twice";
                return std::nullopt;
            }
            every = true;
            std::string text;
            if (arg == "--every") {
                if (i + 1 >= args.size()) {
                    error = "--every needs a value: --every NUMBER";
                    return std::nullopt;
                }
                text = args[++i];
            } else {
                text = arg.substr(8);
                if (text.empty()) {
                    error = "--every needs a value: --every NUMBER";
                    return std::nullopt;
                }
            }
            const auto read = ReadEvery(text, error);
            if (!read) {
                error = "--every: " + error;
                return std::nullopt;
            }
            thinning.every = read->every;
        } else if (arg.starts_with("--final=")) {
            error = CommandLine::SwitchTakesNoValue("--final", arg);
            return std::nullopt;
        } else {
            rest.push_back(arg);
        }
    }
    if (every && thinning.finalOnly) {
        error = std::string(kEveryWithFinal);
        return std::nullopt;
    }
    args = std::move(rest);
    return thinning;
}

}  // namespace common
