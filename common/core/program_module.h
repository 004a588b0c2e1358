#pragma once
// The programs' own files that are not linked in, found relative to the running program only:
// the modules loaded when a run needs them (populace-movie.so for movies, populace-qt.so for
// pictures and plots drawn by Qt) and the window's program (normgrid-window). No environment
// variable changes where they are looked for.

#include <filesystem>
#include <string>
#include <string_view>

namespace common {

/// The file `name` of the programs: beside the running program (/proc/self/exe, links
/// resolved; the build tree), then in the installed library folder relative to it
/// (bin/../lib/populace after `cmake --install` and in the package). Empty when it is in
/// neither, with `error` saying so in one line ("no movie module: populace-movie.so is neither
/// beside the program nor in '/usr/lib/populace'"; `what` is "movie module").
std::filesystem::path FindProgramFile(std::string_view name, std::string_view what,
                                      std::string& error);

/// The function `entry` of the module `name` (FindProgramFile), the module loaded for good
/// (the dynamic loader loads it once however often asked); `file` is where it was found. Null
/// when it is missing, cannot be loaded or has no such function, with `error` saying why in one
/// line.
void* ProgramModuleEntry(std::string_view name, std::string_view what, const char* entry,
                         std::filesystem::path& file, std::string& error);

/// "the movie module '/usr/lib/populace/populace-movie.so' is of another build of the programs"
std::string OtherBuildsModule(std::string_view what, const std::filesystem::path& file);

/// What the function `entry` of the module `name` hands out for `version`: the module's own
/// `const Offered* entry(int version)`, which is null from a module of another build. Null when
/// the module is missing, cannot be loaded or is of another build, with `error` saying why in
/// one line. The caller keeps what it got.
template <typename Offered>
const Offered* LoadProgramModule(std::string_view name, std::string_view what, const char* entry,
                                 int version, std::string& error) {
    using Entry = const Offered* (*)(int);
    std::filesystem::path file;
    void* found = ProgramModuleEntry(name, what, entry, file, error);
    const Offered* offered = found != nullptr ? reinterpret_cast<Entry>(found)(version) : nullptr;
    if (found != nullptr && offered == nullptr) error = OtherBuildsModule(what, file);
    return offered;
}

}  // namespace common
