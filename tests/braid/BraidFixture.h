#pragma once

// A braid model on an in-memory configuration store with the first-start defaults, and the
// beeps it makes recorded instead of sounded.

#include "braid/Braid.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"
#include "platform/sound/Beep.h"
#include "shell/config/ConfigKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The walker's own state, which only the model and the walk's tests see.
struct BraidWalkProbe {
    static CPlaceNotation::Cursor Cursor(const CBraid& braid) { return braid.m_cursor; }
    // The walker back at the start: the next step reads the list from its first entry.
    static void Restart(CBraid& braid) {
        braid.m_nPlace = CPlaceNotation::kEndOfList;
        braid.m_cursor = 0;
    }
};

class BraidFixture : public testing::Test {
protected:
    BraidFixture() {
        for (auto [name, text] : std::vector<std::pair<std::string, std::string>>{
                 {"Beep", "1"}, {"Show Treble", "0"}, {"Show Tenor", "0"}, {"Zoom", "12"}})
            PutConfig(name, text);
        for (auto [name, text] :
             std::vector<std::pair<std::string, std::string>>{{"Bottom", "460.000000"},
                                                              {"Top", "620.000000"},
                                                              {"Intensity", "1.230000"},
                                                              {"Gamma", "2.200000"},
                                                              {"Red X", "0.670000"},
                                                              {"Red Y", "0.330000"},
                                                              {"Green X", "0.210000"},
                                                              {"Green Y", "0.710000"},
                                                              {"Blue X", "0.150000"},
                                                              {"Blue Y", "0.060000"},
                                                              {"White X", "0.312700"},
                                                              {"White Y", "0.329100"}})
            m_store->Put(kWavelengthKey, name, platform::RegistryValue::Text(text));
        platform::SetBeepHandler([this](int hz, int ms) { m_beeps.emplace_back(hz, ms); });
    }
    ~BraidFixture() override { platform::SetBeepHandler({}); }

    void PutConfig(const std::string& name, const std::string& text) {
        m_store->Put(kConfigKey, name, platform::RegistryValue::Text(text));
    }

    // The bells of the braid's current row as symbols, "123456" for rounds.
    static std::string Row(const CBraid& braid) {
        std::string row;
        for (int k = 0; k < braid.Notation().m_nStage; ++k)
            row += braid.Notation().m_strBells.at(braid.Table().at(k).bell);
        return row;
    }

    // Replaces the braid's change list, as a load would, and restarts the walker.
    static void UseList(CBraid& braid, const std::vector<int>& list) {
        braid.Notation().m_changes = list;
        braid.Notation().m_nEntries = static_cast<int>(list.size());
        BraidWalkProbe::Restart(braid);
    }

    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_backend{m_store};
    std::vector<std::pair<int, int>> m_beeps; // (frequency, milliseconds) of each beep
};
