// docs/architecture.md held to the tree: a map that names a file which has moved sends its
// reader to the wrong place, so every path it names must exist, and every function the "Find
// it" table names must stand in the file named before it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VANTREL_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A path as the page writes it: from the root, or as an include names it (from app/, or the
// library's header by its installed name).
bool Exists(const std::string& path) {
    for (const char* base : {"", "app/", "zelq/include/"})
        if (fs::exists(kRoot / (base + path)))
            return true;
    return false;
}

// Whether a path's first folder is one of the tree's, so that the path claims to be ours
// ("app/braid/Braid.cpp", "shell/config/Registry.h") and is not a ringer's phrase like
// "wavelength/colour".
bool ClaimsToBeOurs(const std::string& path) {
    const std::string first = path.substr(0, path.find('/'));
    for (const char* base : {"", "app/", "zelq/include/"})
        if (!first.empty() && fs::is_directory(kRoot / (base + first)))
            return true;
    return false;
}

// Every file name of the tree, for names the page gives without their folder.
std::set<std::string> FileNames() {
    std::set<std::string> names;
    for (auto it = fs::recursive_directory_iterator(kRoot);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == ".git" || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        names.insert(name);
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

const std::string kPage = "docs/architecture.md";

TEST(ArchitectureMap, everyPathItNamesExists) {
    const std::string text = ReadText(kRoot / kPage);
    ASSERT_FALSE(text.empty()) << kPage;
    const std::regex path(R"([A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)+/?)");
    const std::regex file(
        R"((^|[^/A-Za-z0-9_.-])([A-Za-z][A-Za-z0-9_-]*\.(cpp|h|sh|cmake|txt|md|html|1)))"
        R"((?![A-Za-z0-9_]))");
    const std::set<std::string> names = FileNames();
    const std::set<std::string> generated = {"VantrelVersion.h"};
    std::vector<std::string> missing;
    int number = 0;
    for (const std::string& line : Lines(text)) {
        ++number;
        const std::string where = kPage + ":" + std::to_string(number) + ": ";
        for (std::sregex_iterator it(line.begin(), line.end(), path), end; it != end; ++it) {
            std::string found = it->str();
            while (found.ends_with(".")) // the end of a sentence
                found.pop_back();
            if (ClaimsToBeOurs(found) && !Exists(found))
                missing.push_back(where + found);
        }
        for (std::sregex_iterator it(line.begin(), line.end(), file), end; it != end; ++it) {
            const std::string found = (*it)[2].str();
            if (names.count(found) == 0 && generated.count(found) == 0)
                missing.push_back(where + found + " (no file of that name)");
        }
    }
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// "The folders" names every folder at the top of the repository, so that none is left for a
// newcomer to guess at.
TEST(ArchitectureMap, everyTopFolderIsNamed) {
    const std::string text = ReadText(kRoot / kPage);
    std::vector<std::string> unnamed;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot)) {
        const std::string name = entry.path().filename().string();
        // Hidden folders are the tools' own (.git, an editor's cache), bar .ci, named anyway.
        if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build"))
            continue;
        if (text.find("| `" + name + "/` |") == std::string::npos)
            unnamed.push_back(name + "/");
    }
    EXPECT_TRUE(unnamed.empty()) << Joined(unnamed);
}

// Each row of "Find it": in its second and third cells, a backquoted path opens a file, and the
// backquoted names after it must stand in that file ("CBraid::SetFollowed" as "SetFollowed").
TEST(ArchitectureMap, findItRowsNameFilesThatHoldTheirNames) {
    const std::vector<std::string> lines = Lines(ReadText(kRoot / kPage));
    std::vector<std::string> faults;
    bool inTable = false;
    int rows = 0, number = 0;
    const std::regex quoted("`([^`]+)`");
    for (const std::string& line : lines) {
        ++number;
        if (line.starts_with("## "))
            inTable = line == "## Find it";
        if (!inTable || !line.starts_with("| ") || line.starts_with("| Behaviour") ||
            line.starts_with("|---"))
            continue;
        ++rows;
        std::vector<std::string> cells;
        std::istringstream split(line.substr(1));
        for (std::string cell; std::getline(split, cell, '|');)
            cells.push_back(cell);
        const std::string where = kPage + ":" + std::to_string(number) + ": ";
        if (cells.size() != 3) {
            faults.push_back(where + "a row of three cells is wanted");
            continue;
        }
        for (std::size_t column = 1; column < 3; ++column) {
            std::string file, text;
            for (std::sregex_iterator it(cells[column].begin(), cells[column].end(), quoted), end;
                 it != end; ++it) {
                const std::string token = (*it)[1].str();
                const bool isPath = token.find('/') != std::string::npos && token[0] != '<';
                if (isPath) {
                    file = token;
                    if (!fs::exists(kRoot / token))
                        faults.push_back(where + token + " is not a path from the root");
                    text = fs::is_regular_file(kRoot / token) ? ReadText(kRoot / token) : "";
                    continue;
                }
                if (file.empty()) {
                    faults.push_back(where + token + " comes before any file");
                    continue;
                }
                const std::size_t scope = token.rfind("::");
                const std::string name =
                    scope == std::string::npos ? token : token.substr(scope + 2);
                if (text.find(name) == std::string::npos)
                    faults.push_back(where + token + " is not in " + file);
            }
        }
    }
    EXPECT_GE(rows, 12) << "the Find it table";
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

} // namespace
