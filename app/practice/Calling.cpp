#include "practice/Calling.h"

#include <algorithm>

namespace practice {

void CCalling::Add(Waiting waiting) {
    // After the words already waiting for the same row: spoken in the order they were given.
    const auto at = std::ranges::upper_bound(m_waiting, waiting.said.row, {},
                                             [](const Waiting& w) { return w.said.row; });
    m_waiting.insert(at, std::move(waiting));
}

void CCalling::KeyboardCall(const touch::CallMark& call) {
    KeyboardCallCancelled(); // one keyboard call waits at a time, as the rows take one
    Add({{call.Word(), touch::CalledAt(call.firstRow)}, true});
}

void CCalling::KeyboardCallCancelled() {
    std::erase_if(m_waiting, [](const Waiting& w) { return w.keyboard; });
}

void CCalling::TouchFrom(const touch::RungTouch& touch, std::int64_t goRow) {
    for (touch::SpokenCall said : touch::ConductorScript(touch)) {
        said.row += goRow;
        Add({std::move(said), false});
    }
}

void CCalling::SayAt(std::string word, std::int64_t row) {
    Add({{std::move(word), row}, false});
}

std::vector<touch::SpokenCall> CCalling::Due(std::int64_t row) {
    std::vector<touch::SpokenCall> due;
    auto end = m_waiting.begin();
    for (; end != m_waiting.end() && end->said.row <= row; ++end)
        due.push_back(end->said);
    m_waiting.erase(m_waiting.begin(), end);
    return due;
}

} // namespace practice
