#pragma once

// A text file's lines, without their line ends; none for a file that cannot be read.

#include <fstream>
#include <string>
#include <vector>

namespace testdata {

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

} // namespace testdata
