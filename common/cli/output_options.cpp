#include "cli/output_options.h"

namespace common::cli {

std::string OutputHelp(const OutputOption& output, std::initializer_list<HelpFill> fills) {
    std::string help(output.help);
    for (const auto& [word, text] : fills) {
        std::string braced(1, '{');
        braced.append(word).push_back('}');
        for (std::size_t at = help.find(braced); at != std::string::npos;
             at = help.find(braced, at + text.size()))
            help.replace(at, braced.size(), text);
    }
    return help;
}

}  // namespace common::cli
