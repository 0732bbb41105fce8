#include "touch/Proof.h"

#include <algorithm>
#include <vector>

namespace touch {

namespace {

constexpr int kMostRankedBells = 8; // 8! rows: a table of 40,320 entries

// The row's place among all rows of its stage in lexical order, from 0.
std::size_t Rank(const Row& row) {
    std::size_t rank = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        std::size_t smaller = 0;
        for (std::size_t j = i + 1; j < row.size(); ++j)
            smaller += row[j] < row[i] ? 1 : 0;
        rank = rank * (row.size() - i) + smaller;
    }
    return rank;
}

std::size_t Factorial(int n) {
    std::size_t product = 1;
    for (int k = 2; k <= n; ++k)
        product *= static_cast<std::size_t>(k);
    return product;
}

bool IsRounds(const Row& row) {
    for (std::size_t k = 0; k < row.size(); ++k)
        if (row[k] != k)
            return false;
    return true;
}

} // namespace

// A row's first coming and how often it has come.
struct CProver::Seen {
    std::int64_t first = -1; // the row it first came at
    int count = 0;
};

// Rows of up to 8 bells by their rank; more, by open addressing over the kept rows: a slot
// holds the index of a row's first coming (plus one, 0 for none) and its count, so a row is
// never stored again beside the rows themselves.
struct CProver::Table {
    std::vector<Seen> ranked;          // up to 8 bells
    std::vector<std::uint32_t> slots;  // more: first index + 1, or 0
    std::vector<std::uint32_t> counts; // beside each slot
    std::size_t used = 0;
};

CProver::CProver(int stage, int extents)
    : m_stage(stage), m_extents(extents), m_table(std::make_unique<Table>()) {
    if (stage <= kMostRankedBells) {
        m_table->ranked.resize(Factorial(stage));
    } else {
        m_table->slots.assign(1024, 0);
        m_table->counts.assign(1024, 0);
    }
    m_result.last = Rounds(stage);
    m_rows.assign(m_result.last.begin(), m_result.last.end());
    Record(m_result.last, 0);
}

CProver::~CProver() = default;

namespace {

std::size_t HashOf(const unsigned char* row, int stage) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (int k = 0; k < stage; ++k)
        hash = (hash ^ row[k]) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

} // namespace

void CProver::Grow() {
    Table& table = *m_table;
    std::vector<std::uint32_t> slots(table.slots.size() * 2, 0), counts(slots.size(), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t k = 0; k < table.slots.size(); ++k) {
        if (table.slots[k] == 0)
            continue;
        const auto at = static_cast<std::size_t>(table.slots[k] - 1) * m_stage;
        std::size_t slot = HashOf(m_rows.data() + at, m_stage) & mask;
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = table.slots[k];
        counts[slot] = table.counts[k];
    }
    table.slots.swap(slots);
    table.counts.swap(counts);
}

void CProver::Record(const Row& row, std::int64_t index) {
    Seen found;
    if (m_stage <= kMostRankedBells) {
        Seen& seen = m_table->ranked[Rank(row)];
        if (seen.count++ == 0)
            seen.first = index;
        found = seen;
    } else {
        Table& table = *m_table;
        if (2 * (table.used + 1) > table.slots.size())
            Grow();
        const std::size_t mask = table.slots.size() - 1;
        std::size_t slot = HashOf(row.data(), m_stage) & mask;
        for (; table.slots[slot] != 0; slot = (slot + 1) & mask) {
            const auto at = static_cast<std::size_t>(table.slots[slot] - 1) * m_stage;
            if (std::equal(row.begin(), row.end(),
                           m_rows.begin() + static_cast<std::ptrdiff_t>(at)))
                break;
        }
        if (table.slots[slot] == 0) {
            table.slots[slot] = static_cast<std::uint32_t>(index + 1);
            ++table.used;
        }
        found = {static_cast<std::int64_t>(table.slots[slot]) - 1,
                 static_cast<int>(++table.counts[slot])};
    }
    if (found.count > m_extents && !m_result.repeat)
        m_result.repeat = Repeat{index, found.first, row};
}

void CProver::Add(const Row& row) {
    ++m_count;
    m_rows.insert(m_rows.end(), row.begin(), row.end());
    if (m_roundsPending) {
        // Rounds that the touch rang on from: a repeat of the start.
        Record(Rounds(m_stage), m_count - 1);
        m_roundsPending = false;
    }
    if (IsRounds(row))
        m_roundsPending = true;
    else
        Record(row, m_count);
    m_result.last = row;
}

ProofResult CProver::Finish() {
    m_result.changes = m_count;
    m_result.round = m_roundsPending;
    return m_result;
}

std::vector<unsigned char> CProver::TakeRows() {
    return std::move(m_rows);
}

std::string ProofText(const ProofResult& result) {
    std::string text = std::to_string(result.changes) + (result.changes == 1 ? " row" : " rows") +
                       " ending in " + RowText(result.last) + "\n";
    if (result.repeat)
        text += "false: row " + std::to_string(result.repeat->row) + " (" +
                RowText(result.repeat->bells) + ") repeats row " +
                std::to_string(result.repeat->first) + "\n";
    else if (!result.round)
        text += "true, not round\n";
    else
        text += "true\n";
    return text;
}

} // namespace touch
