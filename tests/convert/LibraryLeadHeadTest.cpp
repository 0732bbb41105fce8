// Every method of the methods library, converted from its notation, run through the
// interpreter at its stage, parsed and walked by the braid's change step for one lead: the row
// reached must be the library's lead head.

#include "braid/Braid.h"
#include "notation/convert/NotationToZelq.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/support/MethodsLibraryTsv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LibraryMethod = testdata::TsvMethod;

std::vector<LibraryMethod> ReadLibrary(const std::string& path) {
    return testdata::ReadMethodsLibraryTsv(path);
}

// The row after one lead, or the reason there is none.
std::string LeadHead(CBraid& braid, const LibraryMethod& method) {
    std::string error;
    const auto text =
        notation::ZelqFromNotation(method.notation, method.stage, method.title, error);
    if (!text) {
        return "conversion failed: " + error;
    }
    if (!braid.RebuildFromText(*text, method.stage)) {
        return "load failed with error " + std::to_string(braid.Notation().m_zelq.m_nError);
    }
    if (braid.Bells() != method.stage) {
        return "rung on " + std::to_string(braid.Bells()) + " bells";
    }
    for (int change = 0; change < method.leadLength; ++change) {
        braid.Walk();
    }
    std::string row;
    for (int k = 0; k < braid.Bells(); ++k) {
        row += braid.Notation().m_strBells[braid.Table()[k].bell];
    }
    return row;
}

TEST(LibraryLeadHeads, everyMethodReachesItsLeadHead) {
    platform::ScopedRegistryBackend store(std::make_shared<platform::MemoryRegistry>());
    const auto methods = ReadLibrary(VANTREL_TEST_DATA "/methods-library.tsv");
    ASSERT_EQ(methods.size(), 23797u);
    CBraid braid;                // one model for all, as the program reuses its own
    braid.SetColourBells(false); // walked, never drawn
    int failures = 0;
    for (const LibraryMethod& method : methods) {
        const std::string reached = LeadHead(braid, method);
        if (reached != method.leadHead && ++failures <= 20) {
            ADD_FAILURE() << method.title << " (" << method.notation << " at " << method.stage
                          << "): expected " << method.leadHead << ", got " << reached;
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
