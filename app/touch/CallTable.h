#pragma once

// The table of methods whose calls do not follow the rules of their class (methods/calls.tsv).
// One call a line, five columns separated by tabs:
//   method   symbol   name     notation   where
//   Erin     -        Bob      [n-2]      6
// `symbol` is "-" (a bob) or "s" (a single). `notation` is place notation with Zelq's bracket
// expressions ("1[n-2]": places 1 and n−2 on any stage). `where` is "end" for a call that ends
// at the lead end, or the changes of the lead, counted from 1 and separated by commas, at
// which it starts, one for each piece the lead is rung in ("3,9": two sixes a lead). Blank
// lines and lines starting with "#" are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace touch {

struct CallEntry {
    std::string method;   // the title, exactly as the method's header gives it
    char symbol = '-';    // '-' or 's'
    std::string name;     // "Bob", "Single"
    std::string notation; // with bracket expressions
    std::vector<int> at;  // changes from 1; empty: at the lead end
    int line = 0;         // in the table, for messages
};

struct CallTable {
    std::vector<CallEntry> entries;
    std::vector<std::string> errors; // "calls.tsv:4: the symbol is \"-\" or \"s\""

    // The entries for `method`, by its title or by its title without the name of its stage
    // ("Erin Triples" finds "Erin").
    std::vector<const CallEntry*> For(std::string_view method) const;
};

// The table in `text`; `name` names it in the messages of lines that cannot be read (those
// lines are left out).
CallTable ParseCallTable(std::string_view text, std::string_view name);

// The table file at `path`, read with the bounded reader. A missing file is an empty table.
CallTable ReadCallTable(const std::string& path);

// `notation` with every bracket expression worked out for `stage` by the Zelq interpreter:
// "1[n-2]" at 8 → "16". Empty `error` on success.
std::string ExpandBrackets(const std::string& notation, int stage, std::string& error);

} // namespace touch
