#pragma once

// The methods library's test copy, tests/data/methods-library.tsv: one method a line after a
// line of column names, as title, stage, notation, lead length and lead head.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testdata {

struct TsvMethod {
    std::string title;    // "Cambridge Surprise Major"
    int stage = 0;        // bells
    std::string notation; // standard notation, "-38-14-1258-36-14-58-16-78,12"
    int leadLength = 0;   // changes in a lead
    std::string leadHead; // the row after one lead, "15738264"
};

inline std::vector<TsvMethod> ReadMethodsLibraryTsv(const std::string& path) {
    std::vector<TsvMethod> methods;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TsvMethod method;
        std::string stage, leadLength;
        std::getline(fields, method.title, '\t');
        std::getline(fields, stage, '\t');
        std::getline(fields, method.notation, '\t');
        std::getline(fields, leadLength, '\t');
        std::getline(fields, method.leadHead, '\t');
        method.stage = std::stoi(stage);
        method.leadLength = std::stoi(leadLength);
        methods.push_back(method);
    }
    return methods;
}

} // namespace testdata
