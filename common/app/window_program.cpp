#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "core/program_module.h"
#include "core/quoted.h"

namespace common::ui {

int StartWindowProgram(std::string_view program, char** argv, std::ostream& err) {
    const std::string name = std::string(program) + "-window";
    std::string why;
    const std::filesystem::path window = FindProgramFile(name, "window program", why);
    if (!window.empty()) {
        // Whatever this program wrote stays ahead of the window's.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        execv(window.c_str(), argv);
        why = "cannot start " + Quoted(window.string()) + ": " + std::strerror(errno);
    }
    err << program << ": this build has no window: " << why << "; use --headless\n";
    return CommandLine::kUsageError;
}

}  // namespace common::ui
