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

}  // namespace common
