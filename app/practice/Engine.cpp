#include "practice/Engine.h"

#include "common/Strokes.h"

#include <algorithm>
#include <cmath>

namespace practice {

CPracticeEngine::CPracticeEngine(Setup setup)
    : m_setup(std::move(setup)), m_rows(m_setup.stage, m_setup.method, m_setup.touch) {
    m_setup.stage = std::max(m_setup.stage, 1);
    m_setup.blowMs = std::max(m_setup.blowMs, 1.0);
    m_setup.gapBlows = std::max(m_setup.gapBlows, 0.0);
    if (m_setup.bells.size() > 2)
        m_setup.bells.resize(2);
    m_slotMs = (kLeadInBlows + m_setup.gapBlows) * m_setup.blowMs;
    EnterRow();
}

int CPracticeEngine::Ringer(int bell) const {
    for (std::size_t k = 0; k < m_setup.bells.size(); ++k)
        if (m_setup.bells[k] == bell)
            return static_cast<int>(k);
    return -1;
}

int CPracticeEngine::BellAtCursor() const {
    return m_rows.RowAt(m_row)[static_cast<std::size_t>(m_place)];
}

double CPracticeEngine::GapBefore(std::int64_t row, int place) const {
    const bool handstrokeLead = place == 0 && strokes::IsHandstroke(row);
    return m_setup.blowMs * (handstrokeLead ? 1 + m_setup.gapBlows : 1);
}

double CPracticeEngine::GapAfter(std::int64_t row, int place) const {
    return place == m_setup.stage - 1 ? GapBefore(row + 1, 0) : m_setup.blowMs;
}

template <typename Pred>
void CPracticeEngine::EraseBlows(Pred gone) {
    std::vector<std::size_t> moved(m_blows.size());
    std::vector<Blow> kept;
    for (std::size_t k = 0; k < m_blows.size(); ++k) {
        moved[k] = kept.size();
        if (!gone(m_blows[k], k))
            kept.push_back(m_blows[k]);
    }
    for (std::vector<std::size_t>& open : m_open) {
        std::erase_if(open, [&](std::size_t k) { return gone(m_blows[k], k); });
        for (std::size_t& k : open)
            k = moved[k];
    }
    m_blows = std::move(kept);
}

void CPracticeEngine::StandNow(double ms) {
    m_stood = true;
    m_stoodMs = ms;
    // Presses made ahead for blows never rung are no blows.
    EraseBlows([this](const Blow& b, std::size_t) {
        return std::pair(b.row, b.place) >= std::pair(m_row, m_place);
    });
    m_early.clear();
    if (!m_rung) // keep going, never struck: nothing was rung
        EraseBlows([](const Blow&, std::size_t) { return true; });
}

void CPracticeEngine::EnterRow() {
    if (m_standRow != 0 && m_row >= m_standRow) {
        StandNow(m_slotMs);
        return;
    }
    while (m_rows.Made() < m_row + 1)
        m_rows.Next();
    if (m_standRow == 0 && m_rows.TouchDone() && m_setup.touch) {
        // The touch has come round: stand at the handstroke after its last row.
        const std::int64_t end = m_rows.GoRow() + m_setup.touch->Changes();
        m_standRow = std::max(strokes::NextHandstroke(m_row), strokes::NextHandstroke(end));
    }
}

void CPracticeEngine::Advance() {
    ++m_place;
    m_slotMs += m_setup.blowMs;
    if (m_place >= m_setup.stage) {
        m_place = 0;
        ++m_row;
        if (strokes::IsHandstroke(m_row))
            m_slotMs += m_setup.gapBlows * m_setup.blowMs;
        EnterRow();
    }
}

Blow CPracticeEngine::MakeBlow(std::int64_t row, int place, double expectedMs) const {
    Blow blow;
    blow.row = row;
    blow.place = place;
    blow.bell = m_rows.RowAt(row)[static_cast<std::size_t>(place)];
    blow.handstroke = strokes::IsHandstroke(row);
    blow.expectedMs = expectedMs;
    return blow;
}

void CPracticeEngine::Score(Blow& blow, double ms) const {
    blow.struckMs = ms;
    const double error = ms - blow.expectedMs;
    // Nearer the place before or after than its own: half way to either neighbour's blow.
    const double before = GapBefore(blow.row, blow.place);
    const double after = GapAfter(blow.row, blow.place);
    blow.clash = error < 0 ? -error > before / 2 : error > after / 2;
}

void CPracticeEngine::CloseMissed(double ms) {
    // Missed half way to the ringer's next blow: at least n − 1 blows on, as a bell moves at
    // most one place a row.
    const double grace = m_setup.blowMs * std::max(0.5, (m_setup.stage - 1) / 2.0);
    const auto over = [&](std::size_t k) { return m_blows[k].expectedMs + grace < ms; };
    if (!m_rung) { // passed before the ringer's first strike: not yet ringing, not missed
        EraseBlows([&](const Blow&, std::size_t k) { return over(k); });
        return;
    }
    for (std::vector<std::size_t>& open : m_open)
        std::erase_if(open, over);
}

double CPracticeEngine::DueAfterWait(const Blow& blow, double ms) const {
    // Late within the rhythm is the ringer's own; beyond the next bell's time the bells held,
    // and their wait is theirs. Before the first blow there was no rhythm of the ringer's yet.
    const double after = GapAfter(blow.row, blow.place);
    if (ms - blow.expectedMs <= after)
        return blow.expectedMs;
    return m_rung ? ms - after : ms;
}

std::vector<Strike> CPracticeEngine::RunTo(double ms) {
    std::vector<Strike> strikes;
    CloseMissed(ms);
    while (!m_stood) {
        const int bell = BellAtCursor();
        const int ringer = Ringer(bell);
        if (ringer >= 0 && m_early.erase({m_row, m_place}) > 0) {
            Advance(); // struck already, ahead of its turn
            continue;
        }
        if (m_slotMs > ms)
            break;
        if (ringer >= 0) {
            if (!m_setup.keepGoing)
                break; // the rest hold until the ringer strikes
            m_blows.push_back(MakeBlow(m_row, m_place, m_slotMs));
            m_open[ringer].push_back(m_blows.size() - 1);
        } else {
            strikes.push_back(Strike{bell, m_slotMs, false});
        }
        Advance();
        CloseMissed(ms);
    }
    return strikes;
}

std::optional<Strike> CPracticeEngine::Press(int which, double ms) {
    if (which < 0 || which >= static_cast<int>(m_setup.bells.size()))
        return std::nullopt;
    RunTo(ms);
    const int bell = m_setup.bells[static_cast<std::size_t>(which)];
    std::vector<std::size_t>& open = m_open[which];
    if (!open.empty()) { // keep going: the oldest blow passed and not yet struck
        Score(m_blows[open.front()], ms);
        open.erase(open.begin());
        m_rung = true;
        return Strike{bell, ms, true};
    }
    if (m_stood)
        return std::nullopt;
    std::int64_t row = 0;
    int place = 0;
    double expected = 0;
    if (!FindNext(which, row, place, expected))
        return std::nullopt;
    Blow blow = MakeBlow(row, place, expected);
    const bool waitedFor = row == m_row && place == m_place && ms >= m_slotMs;
    if (waitedFor)
        blow.expectedMs = DueAfterWait(blow, ms);
    Score(blow, ms);
    m_blows.push_back(blow);
    m_rung = true;
    if (waitedFor) {
        // Waited for: the rhythm carries on from the blow.
        m_slotMs = ms;
        Advance();
    } else {
        m_early.insert({row, place});
    }
    return Strike{bell, ms, true};
}

bool CPracticeEngine::FindNext(int which, std::int64_t& row, int& place, double& expected) const {
    const int bell = m_setup.bells[static_cast<std::size_t>(which)];
    row = m_row;
    place = m_place;
    expected = m_slotMs;
    while (!m_stood && row <= m_rows.Made() && (m_standRow == 0 || row < m_standRow)) {
        if (m_rows.RowAt(row)[static_cast<std::size_t>(place)] == bell &&
            !m_early.contains({row, place}))
            return true;
        if (++place >= m_setup.stage) {
            place = 0;
            ++row;
        }
        expected += GapBefore(row, place);
    }
    return false;
}

std::optional<double> CPracticeEngine::DueMs(int which) const {
    if (which < 0 || which >= static_cast<int>(m_setup.bells.size()))
        return std::nullopt;
    if (!m_open[which].empty())
        return m_blows[m_open[which].front()].expectedMs;
    std::int64_t row = 0;
    int place = 0;
    double expected = 0;
    if (!FindNext(which, row, place, expected))
        return std::nullopt;
    return expected;
}

void CPracticeEngine::Go(double ms) {
    RunTo(ms);
    m_rows.Go();
}

CallAnswer CPracticeEngine::Call(char symbol, double ms) {
    RunTo(ms);
    return m_rows.Call(symbol, m_row);
}

void CPracticeEngine::ThatsAll(double ms) {
    RunTo(ms);
    m_rows.ThatsAll();
}

void CPracticeEngine::Stand(double ms) {
    RunTo(ms);
    if (m_stood)
        return;
    // Waiting, no bell sounds until the ringer's: the bells would only ring on for the ringer
    // to stand them, so they stand now.
    if (Waiting() || (m_place == 0 && m_standRow == 0)) {
        StandNow(ms);
        return;
    }
    if (m_standRow == 0)
        m_standRow = m_row + 1;
}

void CPracticeEngine::StopNow(double ms) {
    RunTo(ms);
    if (!m_stood)
        StandNow(ms);
}

bool CPracticeEngine::Waiting() const {
    return !m_stood && !m_setup.keepGoing && Ringer(BellAtCursor()) >= 0 &&
           !m_early.contains({m_row, m_place});
}

double CPracticeEngine::NextDueMs() const {
    if (m_stood || Waiting())
        return std::numeric_limits<double>::infinity();
    return m_slotMs;
}

} // namespace practice
