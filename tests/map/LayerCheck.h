#pragma once

// The layer check: every `#include "…"` of a source tree held to the layer table of
// cmake/layers.txt (its comment says the rules). Plain C++ and the file system only, so a tree
// made in a test shows the check failing as well as the real one passing.
//   const LayerTable table = ReadLayerTable(root + "/cmake/layers.txt");
//   const std::vector<std::string> faults = CheckIncludes(root, table, {"app", "tools"});
//   // "app/colour/Colour.cpp:3: includes app/shell/MainFrame.h, layer app/shell (70)
//   //  above its own, app/colour (50)"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace layers {

struct Layer {
    std::string folder;              // "app/braid", from the project's root
    int rank = 0;                    // higher layers have higher ranks
    std::vector<std::string> mayUse; // folders it may include, with those below them
    int line = 0;                    // where it stands in the table
};

struct LayerTable {
    std::vector<Layer> layers;
    std::set<std::string> generated; // include names only the build makes
    std::vector<std::string> errors; // lines that could not be read, and why
};

// The table as written, with the faults of its own lines (a rank that is not a number, a folder
// named twice, a folder in a list that has no layer, one of a higher rank) in `errors`.
LayerTable ReadLayerTable(const std::filesystem::path& file);

// The layer a path from the root belongs to: the longest folder of the table holding it, or
// null.
const Layer* LayerOf(const LayerTable& table, const std::string& path);

// Every fault of the .h and .cpp files under `folders` of `root`: an include that is not found,
// one reaching a layer above its own or one its layer may not include, a file outside every
// layer. Each as "path:line: what is wrong". None when the tree keeps its layers.
std::vector<std::string> CheckIncludes(const std::filesystem::path& root, const LayerTable& table,
                                       const std::vector<std::string>& folders);

} // namespace layers
