#include "movie/movie_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "cli/command_line.h"

namespace common {

namespace {

struct Loaded {
    const MovieCodecs* codecs = nullptr;
    std::string error;
};

/// The folders the module is looked for in, in order: the running program's own, then the
/// installed library folder relative to it (POPULACE_MOVIE_MODULE_FROM_PROGRAM, from the build's
/// install layout).
std::vector<std::filesystem::path> ModuleFolders(std::string& error) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || program.empty()) {
        error = "no movie module: cannot tell where the program is (" + failed.message() + ")";
        return {};
    }
    const std::filesystem::path beside = program.parent_path();
    return {beside, (beside / POPULACE_MOVIE_MODULE_FROM_PROGRAM).lexically_normal()};
}

Loaded Load() {
    Loaded loaded;
    const std::vector<std::filesystem::path> folders = ModuleFolders(loaded.error);
    if (folders.empty()) return loaded;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / kMovieModuleName;
        std::error_code failed;
        if (!std::filesystem::is_regular_file(file, failed)) continue;
        // An absolute path, so that the dynamic loader searches nowhere else for it; its own
        // libraries (FFmpeg's) are found as any program's.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = dlerror();
            loaded.error = "cannot load the movie module: " +
                           OneLineMessage(why != nullptr ? why : file.string());
            return loaded;
        }
        const auto entry = reinterpret_cast<MovieCodecsEntry>(dlsym(module, kMovieCodecsEntry));
        loaded.codecs = entry != nullptr ? entry(kMovieCodecsVersion) : nullptr;
        if (loaded.codecs == nullptr) {
            loaded.error = "the movie module " + Quoted(file.string()) +
                           " is of another build of the programs";
            dlclose(module);
        }
        return loaded;
    }
    loaded.error = "no movie module: " + std::string(kMovieModuleName) +
                   " is neither beside the program nor in " + Quoted(folders.back().string());
    return loaded;
}

}  // namespace

const MovieCodecs* MovieModule(std::string& error) {
    // Loaded once; the module stays for the rest of the program (its codecs may be running on
    // a movie's thread until the end).
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (loaded.codecs == nullptr) error = loaded.error;
    return loaded.codecs;
}

}  // namespace common
