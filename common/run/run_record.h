#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/invocation.h"
#include "io/record.h"
#include "tables/adapter.h"

namespace common {

/// Every parameter of `adapter` with the value that the options `given` (a single run's, as its
/// parser accepted them) give it, else its default, each in the sweep's canonical form, in the
/// adapter's order.
std::vector<std::pair<std::string, std::string>> RunParameters(
    const experiment::Adapter& adapter, const std::vector<cli::GivenOption>& given);

/// The record of a file written by a single run: program, version, the command as given,
/// parameters, seed (nothing when the run was seeded from the clock), host, the run's start and
/// now as its end.
Record SingleRunRecord(const experiment::Adapter& adapter, const cli::Invocation& invocation,
                       std::optional<std::uint64_t> seed, const std::string& started);

}  // namespace common
