#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tables/adapter.h"
#include "io/record.h"

namespace common {

/// Every parameter of `adapter` with the value that `command` (a single run's command line,
/// argv[0] first, already accepted by the program's parser) gives it, else its default, each in
/// the sweep's canonical form, in the adapter's order.
std::vector<std::pair<std::string, std::string>> RunParameters(
    const experiment::Adapter& adapter, const std::vector<std::string>& command);

/// The record of a file written by a single run: program, version, command, parameters, seed
/// (nothing when the run was seeded from the clock), host, the run's start and now as its end.
Record SingleRunRecord(const experiment::Adapter& adapter, const std::vector<std::string>& command,
                       std::optional<std::uint64_t> seed, const std::string& started);

}  // namespace common
