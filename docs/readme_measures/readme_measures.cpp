// readme_measures README.md: checks that the README's measures block (the lines between
// "<!-- BEGIN measures" and "<!-- END measures -->") is what the programs' measure tables make;
// status 1 and one line saying how to remake it when it is not.
// readme_measures --write README.md: writes the block made from the tables into the README.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "measures_block.h"

namespace {

constexpr std::string_view kBegin = "<!-- BEGIN measures";
constexpr std::string_view kEnd = "<!-- END measures -->";

std::string Block() {
    return docs::NormgridMeasures() + "\n" + docs::WalkflowMeasures() + "\n" +
           docs::SortgridMeasures();
}

}  // namespace

int main(int argc, char** argv) {
    const bool write = argc == 3 && std::string_view(argv[1]) == "--write";
    if (argc != 2 && !write) {
        std::cerr << "usage: readme_measures [--write] README.md\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (!in) {
        std::cerr << "readme_measures: cannot read " << path << "\n";
        return 2;
    }

    // The block's lines start after the begin marker's line and end before the end marker.
    const std::size_t begin = text.find(kBegin);
    const std::size_t blockStart = begin == std::string::npos ? begin : text.find('\n', begin);
    const std::size_t blockEnd =
        blockStart == std::string::npos ? blockStart : text.find(kEnd, blockStart);
    if (blockEnd == std::string::npos) {
        std::cerr << "readme_measures: " << path << " has no measures block (" << kBegin << " ... "
                  << kEnd << ")\n";
        return 1;
    }
    const std::string made = Block();
    if (text.compare(blockStart + 1, blockEnd - blockStart - 1, made) == 0) return 0;
    if (!write) {
        std::cerr << "readme_measures: the measures block of " << path
                  << " is not what the measure tables make; remake it with "
                     "build/release/docs/readme_measures/readme_measures --write README.md\n";
        return 1;
    }
    const std::string updated = text.substr(0, blockStart + 1) + made + text.substr(blockEnd);
    const std::string aside = path + ".new";
    {
        std::ofstream out(aside, std::ios::binary);
        out << updated;
        if (!out.flush()) {
            std::cerr << "readme_measures: cannot write " << aside << "\n";
            std::remove(aside.c_str());
            return 1;
        }
    }
    if (std::rename(aside.c_str(), path.c_str()) != 0) {
        std::cerr << "readme_measures: cannot replace " << path << "\n";
        std::remove(aside.c_str());
        return 1;
    }
    return 0;
}
