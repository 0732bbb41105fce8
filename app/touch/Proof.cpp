#include "touch/Proof.h"

#include <unordered_map>
#include <vector>

namespace touch {

namespace {

constexpr int kMostRankedBells = 8;  // 8! rows: a table of 40,320 entries
constexpr int kMostPackedBells = 16; // four bits a bell fill 64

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

// Up to 16 bells as one number, four bits a bell.
std::uint64_t Packed(const Row& row) {
    std::uint64_t packed = 0;
    for (const unsigned char bell : row)
        packed = packed << 4 | bell;
    return packed;
}

struct RowHash {
    std::size_t operator()(const Row& row) const noexcept {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (const unsigned char bell : row)
            hash = (hash ^ bell) * 1099511628211ull;
        return static_cast<std::size_t>(hash);
    }
};

} // namespace

struct CProver::Seen {
    std::int64_t first = -1; // the row it first came at
    int count = 0;
};

struct CProver::Table {
    std::vector<Seen> ranked;                       // up to 8 bells
    std::unordered_map<std::uint64_t, Seen> packed; // up to 16
    std::unordered_map<Row, Seen, RowHash> hashed;  // more
};

CProver::CProver(int stage, int extents)
    : m_stage(stage), m_extents(extents), m_table(std::make_unique<Table>()) {
    if (stage <= kMostRankedBells)
        m_table->ranked.resize(Factorial(stage));
    m_result.last = Rounds(stage);
    Record(m_result.last, 0);
}

CProver::~CProver() = default;

void CProver::Record(const Row& row, std::int64_t index) {
    Seen& seen = m_stage <= kMostRankedBells   ? m_table->ranked[Rank(row)]
                 : m_stage <= kMostPackedBells ? m_table->packed[Packed(row)]
                                               : m_table->hashed[row];
    if (seen.count++ == 0)
        seen.first = index;
    if (seen.count > m_extents && !m_result.repeat)
        m_result.repeat = Repeat{index, seen.first, row};
}

void CProver::Add(const Row& row) {
    ++m_count;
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
