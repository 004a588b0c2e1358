#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adapter.h"

namespace common {

/// `--sweep --resume FILE [options]` and `--sweep --merge SHARD... --out FILE` without the
/// sweep's options: the sweep's arguments rebuilt from the record beside FILE (or beside the
/// first shard), so nothing needs retyping. Options that are given must agree with the record.
struct RebuiltSweep {
    std::vector<std::string> args;     // the sweep's arguments, after `--sweep`
    std::vector<std::string> command;  // the whole command line for the new file's record
    std::string note;                  // a line for standard error ("resuming at run 5 of 24")
};

/// Nothing when `args` use neither form (the sweep then reads them as they are); else the rebuilt
/// sweep, or `error` holding one line (bad input, status 2).
std::optional<RebuiltSweep> RebuildFromRecord(const experiment::Adapter& adapter,
                                              const std::vector<std::string>& args,
                                              const std::vector<std::string>& command,
                                              std::string& error);

}  // namespace common
