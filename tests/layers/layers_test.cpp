// The layers of the shared code and of each program, read from the source tree: a layer includes
// and links only the layers it stands on (the table below, drawn in docs/design.md), and the
// headers include one another without a loop. Tests and test helpers may use any layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = POPULACE_SOURCE_DIR;

// Each layer with the layers below it that it may use, lowest first.
const std::map<std::string, std::set<std::string>> kCommonLayers = {
    {"core", {}},
    {"tables", {"core"}},
    {"io", {"core"}},
    {"cli", {"core", "tables", "io"}},
    {"canvas", {"core"}},
    {"movie", {"core", "tables", "io", "cli", "canvas"}},
    {"run", {"core", "tables", "io", "cli", "canvas", "movie"}},
    {"sweep", {"core", "tables", "io", "cli", "canvas", "movie", "run"}},
    {"ui", {"core", "tables", "io", "cli", "canvas", "movie", "run"}},
    {"app", {"core", "tables", "io", "cli", "canvas", "movie", "run", "sweep", "ui"}},
};

// A program's folders and the shared layers each may use (besides the program's own lower
// folders: model < picture < headless, window).
const std::map<std::string, std::set<std::string>> kProgramLayers = {
    {"model", {"core", "tables"}},
    {"picture", {"core", "tables", "canvas"}},
    {"headless", {"core", "tables", "io", "cli", "canvas", "movie", "run", "sweep"}},
    {"window", {"core", "tables", "io", "cli", "canvas", "movie", "run", "ui"}},
};

const std::vector<std::string> kPrograms = {"normgrid", "walkflow", "sortgrid"};

bool IsSource(const fs::path& path) {
    const auto extension = path.extension();
    return extension == ".h" || extension == ".cpp";
}

// Whether `path` (below a layer's folder) is a test or a test helper, which may use any layer.
bool IsTestCode(const fs::path& relative) {
    for (const auto& part : relative)
        if (part == "tests" || part == "testing" || part == "example") return true;
    return false;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The quoted includes of a file.
std::vector<std::string> Includes(const fs::path& path) {
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<std::string> found;
    std::istringstream lines(Read(path));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, include)) found.push_back(match[1]);
    }
    return found;
}

// The shared layer an include names ("run/run_files.h": "run"), or empty.
std::string LayerOf(const std::string& include) {
    const auto slash = include.find('/');
    if (slash == std::string::npos) return {};
    const std::string first = include.substr(0, slash);
    return kCommonLayers.count(first) != 0 ? first : std::string();
}

// The shared layers whose libraries a CMake file links (common::canvas is canvas's).
std::set<std::string> LinkedLayers(const fs::path& cmakeFile) {
    static const std::regex target(R"(common::([a-z_]+))");
    std::set<std::string> layers;
    const std::string text = Read(cmakeFile);
    for (std::sregex_iterator it(text.begin(), text.end(), target), end; it != end; ++it) {
        std::string name = (*it)[1];
        if (name == "canvas_png") name = "canvas";
        if (kCommonLayers.count(name) != 0) layers.insert(name);
    }
    return layers;
}

// Every problem of the files below `folder` (not its tests) against `allowed` and `self`.
std::vector<std::string> Problems(const fs::path& folder, const std::string& self,
                                  const std::set<std::string>& allowed) {
    std::vector<std::string> problems;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        if (!entry.is_regular_file() || IsTestCode(relative)) continue;
        const fs::path shown = fs::relative(entry.path(), kSource);
        if (IsSource(entry.path())) {
            for (const auto& include : Includes(entry.path())) {
                const std::string layer = LayerOf(include);
                if (!layer.empty() && layer != self && allowed.count(layer) == 0)
                    problems.push_back(shown.string() + " includes " + include);
            }
        } else if (entry.path().filename() == "CMakeLists.txt") {
            for (const auto& layer : LinkedLayers(entry.path()))
                if (layer != self && allowed.count(layer) == 0)
                    problems.push_back(shown.string() + " links common::" + layer);
        }
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(Layers, EverySharedFolderIsALayerOfTheTable) {
    for (const auto& entry : fs::directory_iterator(kSource / "common")) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename();
        EXPECT_TRUE(kCommonLayers.count(name) != 0 || name == "testing")
            << "common/" << name << " is in no layer";
    }
    for (const auto& [layer, below] : kCommonLayers)
        EXPECT_TRUE(fs::is_directory(kSource / "common" / layer)) << layer;
}

TEST(Layers, ASharedLayerUsesOnlyTheLayersBelowIt) {
    for (const auto& [layer, allowed] : kCommonLayers)
        EXPECT_EQ(Joined(Problems(kSource / "common" / layer, layer, allowed)), "") << layer;
}

TEST(Layers, AProgramsFoldersUseOnlyTheirLayers) {
    for (const auto& program : kPrograms)
        for (const auto& [folder, allowed] : kProgramLayers)
            EXPECT_EQ(Joined(Problems(kSource / program / folder, "", allowed)), "")
                << program << "/" << folder;
}

TEST(Layers, TheLayerTableHasNoLoop) {
    // Each layer's layers below it use only layers below them too.
    for (const auto& [layer, below] : kCommonLayers)
        for (const auto& lower : below) {
            ASSERT_TRUE(kCommonLayers.count(lower) != 0) << lower;
            EXPECT_EQ(kCommonLayers.at(lower).count(layer), 0u) << layer << " and " << lower;
            for (const auto& lowest : kCommonLayers.at(lower))
                EXPECT_EQ(below.count(lowest), 1u)
                    << layer << " uses " << lower << ", not " << lowest;
        }
}

TEST(Layers, NoSharedHeaderIncludesItselfRoundALoop) {
    // The shared headers and what each includes of them, by the include's text.
    std::map<std::string, std::vector<std::string>> includes;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "common")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        const std::string name = fs::relative(entry.path(), kSource / "common").string();
        includes[name] = Includes(entry.path());
    }
    std::map<std::string, int> state;  // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    std::string loop;
    std::function<void(const std::string&)> walk = [&](const std::string& header) {
        if (!loop.empty() || state[header] == 2) return;
        if (state[header] == 1) {
            for (const auto& step : path) loop += step + " -> ";
            loop += header;
            return;
        }
        state[header] = 1;
        path.push_back(header);
        for (const auto& next : includes[header])
            if (includes.count(next) != 0) walk(next);
        path.pop_back();
        state[header] = 2;
    };
    for (const auto& [header, unused] : includes) walk(header);
    EXPECT_EQ(loop, "");
}

}  // namespace
