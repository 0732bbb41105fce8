#pragma once

// The changes of a lead worked out once as the swaps they make, so that a lead walked again
// swaps bells without reading the list value by value. A plan answers only for the list and
// stage it was made from, and each change is checked against the values it read before its
// swaps are used, whatever has been written into the list since.
//
//   CLeadPlan plan;
//   plan.Make(list, 8);                                   // the lead from the list's start
//   if (const CLeadPlan::Change* change = plan.Find(list, cursor, place, 8))
//       plan.Apply(*change, row);                         // as WalkOneChange would move it

#include "braid/ChangeWalk.h"
#include "notation/PlaceNotation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CLeadPlan {
public:
    static constexpr int kMaxStage = 1 << 16; // positions a swap record can name

    struct Change {
        braid::ChangeEnd end; // where its walk stops
        std::uint32_t first;  // its swaps: m_swaps[first] …
        std::uint32_t count;  // … and the count of them
    };

    // Plans the changes of the lead that starts at the list's first value, as the step walks
    // them; none at a stage above kMaxStage.
    void Make(std::span<const int> list, int stage);

    // True when the plan was made from this list at this stage.
    bool IsFor(std::span<const int> list, int stage) const;

    // The planned change whose first value `place` stands at `cursor`, when the list still holds
    // the values it read; null otherwise.
    const Change* Find(std::span<const int> list, CPlaceNotation::Cursor cursor, int place,
                       int stage) const {
        if (stage != m_nStage || list.size() != m_list.size() || cursor >= m_changeAt.size() ||
            m_changeAt[cursor] == 0 || place != m_list[cursor])
            return nullptr;
        const Change& change = m_changes[m_changeAt[cursor] - 1];
        // A handful of values: a loop of its own costs less than a call of memcmp.
        const std::size_t read = std::min(change.end.cursor + 1, list.size());
        for (std::size_t k = cursor + 1; k < read; ++k)
            if (list[k] != m_list[k])
                return nullptr;
        return &change;
    }

    // Swaps the bells of `row` (the stage's positions) as the change swaps them.
    template <typename Bell>
    void Apply(const Change& change, std::span<Bell> row) const {
        const std::uint16_t* swap = m_swaps.data() + change.first;
        for (const std::uint16_t* end = swap + change.count; swap != end; ++swap)
            std::swap(row[*swap], row[*swap + 1]);
    }

private:
    std::vector<int> m_list;               // the list the plan was made from
    int m_nStage = -1;                     // the stage it was made for; −1 none
    std::vector<std::uint32_t> m_changeAt; // by cursor: 1 + the change starting there, 0 none
    std::vector<Change> m_changes;         // in the order the lead walks them
    std::vector<std::uint16_t> m_swaps;    // each change's pairs in the order they swap, by
                                           // their lower position
};
