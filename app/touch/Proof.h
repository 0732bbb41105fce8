#pragma once

// Proving a touch: does any row come more often than the extents allow, and do the bells come
// round at the end? Rows are compared by their rank among all rows of the stage (up to 8
// bells), or in a hash table of indices into the rows themselves, kept once as bytes (a
// stage's bytes a row) and never as text: 4 million rows on 32 bells take some 130 MB for the
// rows and 64 MB for the table.

#include "touch/Change.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace touch {

struct Repeat {
    std::int64_t row = 0;   // the row that repeats, counted from 1
    std::int64_t first = 0; // the row it repeats (0: rounds at the start)
    Row bells;
};

struct ProofResult {
    std::int64_t changes = 0;
    Row last;                     // the last row rung
    bool round = false;           // the last row is rounds
    std::optional<Repeat> repeat; // the first row that came once too often

    bool True() const { return !repeat; }
};

// Rows in, the proof out. Rounds at the start is row 0; rounds as the last row ends the touch
// and is no repeat, but rounds inside the touch repeats row 0.
class CProver {
public:
    CProver(int stage, int extents);
    ~CProver();
    CProver(const CProver&) = delete;
    CProver& operator=(const CProver&) = delete;

    void Add(const Row& row);
    ProofResult Finish();
    // Every row added, rounds first, `stage` bytes a row: the touch's rows, kept once.
    std::vector<unsigned char> TakeRows();

private:
    struct Seen;
    void Record(const Row& row, std::int64_t index);
    void Grow();

    int m_stage;
    int m_extents;
    std::int64_t m_count = 0;
    bool m_roundsPending = false; // the last row was rounds
    ProofResult m_result;
    std::vector<unsigned char> m_rows; // row after row, rounds first
    struct Table;
    std::unique_ptr<Table> m_table;
};

// The provers' two lines: "720 rows ending in 123456\ntrue\n", "…\ntrue, not round\n",
// "…\nfalse: row 9 (123456) repeats row 0\n".
std::string ProofText(const ProofResult& result);

} // namespace touch
