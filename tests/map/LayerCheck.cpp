/*
 * Reads a table of layers from a text file and checks the quoted includes of source files against
 * it. ReadLayerTable collects every line's folder, rank and list of folders it may include, plus
 * names of generated headers, and gathers errors instead of stopping. It then checks that no list
 * names a folder of a higher rank. LayerOf gives the layer whose folder is the longest that holds
 * a path, so a nested folder's line overrides its parent's. CheckIncludes lists the .h and .cpp
 * files, resolves each quoted include, and reports includes that leave the tree, go up in rank, or
 * go to a layer outside the includer's list.
 */
#include "tests/map/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {

namespace {

// "app/braid" holds "app/braid" and "app/braid/view/X.h", never "app/braidX".
bool Holds(const std::string& folder, const std::string& path) {
    // The '/' test stops a shared prefix from matching: "app/braidX" against "app/braid" has a
    // matching prefix, but its tenth character is 'X', so it is not held.
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

std::string Describe(const Layer& layer) {
    return layer.folder + " (" + std::to_string(layer.rank) + ")";
}

// The text between the quotes of `#include "…"`, or empty for any other line.
std::string QuotedInclude(const std::string& line) {
    // Spaces may stand before '#' and between '#' and "include". An angle-bracket include, or a
    // line with only one quote, gives empty.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    const std::size_t open = line.find('"', at + 7);
    if (open == std::string::npos)
        return {};
    const std::size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The path from the root that the compiler would open for `name`, as the targets' include
// roots give it: app/, the root, then the library's public headers. Empty when none exists.
std::string Resolve(const fs::path& root, const std::string& name) {
    // The first root that holds the file wins. Normalizing and using '/' lets the result be
    // compared with layer folders by Holds.
    for (const char* base : {"app/", "", "zelq/include/"}) {
        const std::string candidate = base + name;
        if (fs::is_regular_file(root / candidate))
            return fs::path(candidate).lexically_normal().generic_string();
    }
    return {};
}

bool MayUse(const Layer& layer, const std::string& path) {
    return std::any_of(layer.mayUse.begin(), layer.mayUse.end(),
                       [&](const std::string& folder) { return Holds(folder, path); });
}

} // namespace

LayerTable ReadLayerTable(const fs::path& file) {
    LayerTable table;
    std::ifstream in(file);
    if (!in) {
        table.errors.push_back(file.string() + ": cannot be read");
        return table;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Text after '#' is a comment; a line left with no words is skipped.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first))
            continue;
        // Every error names "layers.txt" and the line number, whatever the file's own name.
        const std::string where = "layers.txt:" + std::to_string(number) + ": ";
        if (first == "generated") {
            for (std::string name; words >> name;)
                table.generated.insert(name);
            continue;
        }
        Layer layer{first, 0, {}, number};
        std::string rank;
        words >> rank;
        // stoi alone would read "3x" as 3 (used = 1). The length check rejects it. A missing rank
        // is empty, so stoi throws.
        try {
            std::size_t used = 0;
            layer.rank = std::stoi(rank, &used);
            if (used != rank.size())
                throw std::invalid_argument(rank);
        } catch (const std::exception&) {
            table.errors.push_back(where + first + ": the rank \"" + rank + "\" is not a number");
            continue;
        }
        // "-" stands for an empty list and is dropped.
        for (std::string folder; words >> folder;)
            if (folder != "-")
                layer.mayUse.push_back(folder);
        // For a folder named twice, the first line is kept and each later one is reported.
        const bool twice = std::any_of(table.layers.begin(), table.layers.end(),
                                       [&](const Layer& other) { return other.folder == first; });
        if (twice)
            table.errors.push_back(where + first + " is named twice");
        else
            table.layers.push_back(std::move(layer));
    }
    // A list may only name lower (or equal) layers: the table keeps its own direction.
    for (const Layer& layer : table.layers) {
        // The lists are checked only after every line is read, so a list may name a layer defined
        // further down. A folder in no layer is still accepted if it holds layers, as a parent of
        // several does.
        for (const std::string& folder : layer.mayUse) {
            const Layer* used = LayerOf(table, folder);
            const std::string where = "layers.txt:" + std::to_string(layer.line) + ": ";
            const bool holdsLayers =
                std::any_of(table.layers.begin(), table.layers.end(),
                            [&](const Layer& other) { return Holds(folder, other.folder); });
            if (used == nullptr && !holdsLayers)
                table.errors.push_back(where + layer.folder + " may include " + folder +
                                       ", which is in no layer");
            else if (used != nullptr && used->rank > layer.rank)
                table.errors.push_back(where + Describe(layer) + " may include " + folder +
                                       ", of the higher layer " + Describe(*used));
        }
    }
    return table;
}

// For "app/braid/view/X.h" with layers "app" and "app/braid", this picks "app/braid". It returns
// nullptr when no layer holds the path.
const Layer* LayerOf(const LayerTable& table, const std::string& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : table.layers)
        if (Holds(layer.folder, path) &&
            (best == nullptr || layer.folder.size() > best->folder.size()))
            best = &layer;
    return best;
}

std::vector<std::string> CheckIncludes(const fs::path& root, const LayerTable& table,
                                       const std::vector<std::string>& folders) {
    std::vector<std::string> sources;
    for (const std::string& folder : folders) {
        // A folder asked for but absent is passed over without a fault.
        if (!fs::is_directory(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                sources.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(sources.begin(), sources.end()); // the same report on every file system

    std::vector<std::string> faults;
    for (const std::string& source : sources) {
        // A source outside every layer is reported once, and its includes are not read.
        const Layer* own = LayerOf(table, source);
        if (own == nullptr) {
            faults.push_back(source + ": its folder has no line in cmake/layers.txt");
            continue;
        }
        std::ifstream in(root / source);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::string name = QuotedInclude(line);
            if (name.empty())
                continue;
            const std::string where = source + ":" + std::to_string(number) + ": includes ";
            const std::string target = Resolve(root, name);
            // An include that resolves nowhere is reported unless it is listed as generated or
            // ends in ".moc".
            if (target.empty()) {
                if (table.generated.count(name) == 0 && !name.ends_with(".moc"))
                    faults.push_back(where + name + ", which is not in the tree");
                continue;
            }
            const Layer* used = LayerOf(table, target);
            // An include within one's own layer needs no entry in the list.
            if (used == own)
                continue;
            // The checks run in this order, so each include gives at most one fault: no layer,
            // then a higher rank, then absence from the list.
            if (used == nullptr)
                faults.push_back(where + target + ", which is in no layer");
            else if (used->rank > own->rank)
                faults.push_back(where + target + ", layer " + Describe(*used) +
                                 " above its own, " + Describe(*own));
            else if (!MayUse(*own, target))
                faults.push_back(where + target + ": " + own->folder + " may not include " +
                                 used->folder + " (cmake/layers.txt)");
        }
    }
    return faults;
}

} // namespace layers
