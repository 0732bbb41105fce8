#include "braid/LeadPlan.h"

bool CLeadPlan::IsFor(std::span<const int> list, int stage) const {
    return stage == m_nStage && std::equal(list.begin(), list.end(), m_list.begin(), m_list.end());
}

void CLeadPlan::Make(std::span<const int> list, int stage) {
    m_list.assign(list.begin(), list.end());
    m_nStage = stage;
    m_changeAt.assign(list.size(), 0);
    m_changes.clear();
    m_swaps.clear();
    if (list.empty() || stage < 0 || stage > kMaxStage)
        return;
    // As the step reads on: from the list's start to the first change that ends on kEndOfList
    // or is followed by it. Cursors only rise, so the lead ends within the list.
    CPlaceNotation::Cursor cursor = 0;
    int place = list[0];
    for (;;) {
        const auto first = static_cast<std::uint32_t>(m_swaps.size());
        const braid::ChangeEnd end =
            braid::WalkOneChange(list, cursor, place, stage, [this](int i) {
                m_swaps.push_back(static_cast<std::uint16_t>(i));
            });
        m_changes.push_back({end, first, static_cast<std::uint32_t>(m_swaps.size()) - first});
        m_changeAt[cursor] = static_cast<std::uint32_t>(m_changes.size());
        cursor = end.cursor + 1;
        if (end.place == CPlaceNotation::kEndOfList || cursor >= list.size() ||
            list[cursor] == CPlaceNotation::kEndOfList)
            return;
        place = list[cursor];
    }
}
