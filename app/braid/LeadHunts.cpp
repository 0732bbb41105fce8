#include "braid/LeadHunts.h"

#include "braid/ChangeWalk.h"
#include "notation/PlaceNotation.h"

#include <algorithm>
#include <numeric>
#include <utility>

bool CLeadHunts::Hunts(std::span<const int> list, int stage, int position) {
    if (stage != m_nStage || !std::equal(list.begin(), list.end(), m_list.begin(), m_list.end()))
        Walk(list, stage);
    return position >= 0 && static_cast<std::size_t>(position) < m_hunts.size() &&
           m_hunts[static_cast<std::size_t>(position)];
}

void CLeadHunts::Walk(std::span<const int> list, int stage) {
    m_list.assign(list.begin(), list.end());
    m_nStage = stage;
    m_hunts.assign(static_cast<std::size_t>(std::max(stage, 0)), false);
    if (list.empty() || stage < 2)
        return;
    // The row holds, at each position, the position its bell started the lead in.
    std::vector<int> row(static_cast<std::size_t>(stage));
    std::iota(row.begin(), row.end(), 0);
    std::vector<bool> moved(row.size(), false);
    // As the step reads on (and CLeadPlan plans): from the list's start to the first change
    // that ends on kEndOfList or is followed by it.
    CPlaceNotation::Cursor cursor = 0;
    int place = list[0];
    for (;;) {
        const braid::ChangeEnd end = braid::WalkOneChange(list, cursor, place, stage, [&](int i) {
            const auto low = static_cast<std::size_t>(i);
            moved[static_cast<std::size_t>(row[low])] = true;
            moved[static_cast<std::size_t>(row[low + 1])] = true;
            std::swap(row[low], row[low + 1]);
        });
        cursor = end.cursor + 1;
        if (end.place == CPlaceNotation::kEndOfList || cursor >= list.size() ||
            list[cursor] == CPlaceNotation::kEndOfList)
            break;
        place = list[cursor];
    }
    for (std::size_t k = 0; k < row.size(); ++k)
        m_hunts[k] = row[k] == static_cast<int>(k) && moved[k];
}
