#pragma once

// Methods from the methods library's table for the touch tests, and an importer that brings
// them by title, so the model is tested without the interpreter's method files.

#include "touch/Calls.h"
#include "touch/Touch.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace touch::testing {

struct LibraryMethod {
    int stage = 0;
    std::vector<Change> lead;
    std::string leadHead;
};

// The library's notation: "-16-16-16,12" is two halves, each a palindrome about its last
// change.
inline std::vector<Change> LibraryLead(const std::string& notation, int stage) {
    std::vector<Change> lead;
    std::stringstream halves(notation);
    const bool twoHalves = notation.find(',') != std::string::npos;
    std::string half;
    while (std::getline(halves, half, ',')) {
        std::string error;
        std::size_t at = 0;
        const std::vector<Change> changes = ParseBlock(half, stage, twoHalves, error, at);
        lead.insert(lead.end(), changes.begin(), changes.end());
    }
    return lead;
}

// tests/data/touch/methods.tsv by title: "Plain Bob Minor" → stage 6, its lead, "135264".
inline const std::map<std::string, LibraryMethod>& Library() {
    static const std::map<std::string, LibraryMethod> methods = [] {
        std::map<std::string, LibraryMethod> read;
        std::ifstream file(VANTREL_TEST_DATA "/touch/methods.tsv");
        std::string line;
        std::getline(file, line); // the column names
        while (std::getline(file, line)) {
            std::stringstream columns(line);
            std::string title, stage, notation, length, leadHead;
            std::getline(columns, title, '\t');
            std::getline(columns, stage, '\t');
            std::getline(columns, notation, '\t');
            std::getline(columns, length, '\t');
            std::getline(columns, leadHead, '\t');
            LibraryMethod& method = read[title];
            method.stage = std::stoi(stage);
            method.lead = LibraryLead(notation, method.stage);
            method.leadHead = leadHead;
        }
        return read;
    }();
    return methods;
}

// Imports a method of the table by its title, at its own stage only, with the calls `table`
// gives.
inline Importer LibraryImporter(CallTable table = {}) {
    return [table](const std::string& name, int stage,
                   std::string& error) -> std::optional<MethodCalls> {
        const auto found = Library().find(name);
        if (found == Library().end() || found->second.stage != stage) {
            error = "not in the test's table";
            return std::nullopt;
        }
        return DeriveCalls(name, stage, found->second.lead, table);
    };
}

} // namespace touch::testing
