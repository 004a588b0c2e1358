#include "core/program_module.h"

#include <dlfcn.h>

#include <system_error>
#include <vector>

#include "core/quoted.h"

namespace common {

namespace {

/// The folders the programs' files are looked for in, in order: the running program's own, then
/// the installed library folder relative to it (POPULACE_MODULE_FROM_PROGRAM, from the build's
/// install layout).
std::vector<std::filesystem::path> ProgramFileFolders(std::string_view what, std::string& error) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || program.empty()) {
        error = "no " + std::string(what) + ": cannot tell where the program is (" +
                failed.message() + ")";
        return {};
    }
    const std::filesystem::path beside = program.parent_path();
    return {beside, (beside / POPULACE_MODULE_FROM_PROGRAM).lexically_normal()};
}

}  // namespace

std::filesystem::path FindProgramFile(std::string_view name, std::string_view what,
                                      std::string& error) {
    const std::vector<std::filesystem::path> folders = ProgramFileFolders(what, error);
    if (folders.empty()) return {};
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / name;
        std::error_code failed;
        if (std::filesystem::is_regular_file(file, failed)) return file;
    }
    error = "no " + std::string(what) + ": " + std::string(name) +
            " is neither beside the program nor in " + Quoted(folders.back().string());
    return {};
}

void* ProgramModuleEntry(std::string_view name, std::string_view what, const char* entry,
                         std::filesystem::path& file, std::string& error) {
    file = FindProgramFile(name, what, error);
    if (file.empty()) return nullptr;
    // An absolute path, so that the dynamic loader searches nowhere else for it; its own
    // libraries (FFmpeg's, Qt's) are found as any program's.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        error = "cannot load the " + std::string(what) + ": " +
                OneLineMessage(why != nullptr ? why : file.string());
        return nullptr;
    }
    void* found = dlsym(module, entry);
    if (found == nullptr) {
        error = OtherBuildsModule(what, file);
        dlclose(module);
    }
    return found;
}

std::string OtherBuildsModule(std::string_view what, const std::filesystem::path& file) {
    return "the " + std::string(what) + " " + Quoted(file.string()) +
           " is of another build of the programs";
}

}  // namespace common
