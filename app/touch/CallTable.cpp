/*
 * Parses the tab-separated table of special calls and looks its entries up by method title.
 * ParseCallTable walks the text line by line. It keeps each well-formed line as a CallEntry and
 * records a message naming the table and line for each line it rejects, so one bad line does not
 * lose the rest. For matches a title either exactly or with a trailing stage name removed.
 * ExpandBrackets runs a notation through the Zelq interpreter only when it holds a bracket
 * expression.
 */
#include "touch/CallTable.h"

#include "common/CommandLine.h"
#include "common/MethodFile.h"
#include "zelq/Zelq.h"

#include <cstdint>

namespace touch {

namespace {

constexpr std::size_t kMaxTableBytes = 1 << 20; // a table of a few thousand methods fits
constexpr int kZelqFlags = 49;                  // crosses as "x", external places written
constexpr std::string_view kStageNames[] = {
    "Singles", "Minimus", "Doubles", "Minor",     "Triples",  "Major",     "Caters",
    "Royal",   "Cinques", "Maximus", "Sextuples", "Fourteen", "Septuples", "Sixteen"};

// Every tab starts a new column, so empty columns are kept: "a\t\tb" → {"a", "", "b"}, and a line
// with no tab is one column.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return columns;
        start = tab + 1;
    }
}

// "end" → {}; "3,9" → {3, 9}; anything else → nothing.
bool ReadWhere(std::string_view text, std::vector<int>& at) {
    at.clear();
    if (text == "end")
        return true;
    std::size_t start = 0;
    // The loop runs at least once. Each piece, including one left empty by a stray comma, must be
    // a whole number from 1 to 10000, or the whole list fails. For "3,9": piece "3" ends at the
    // comma at 1, piece "9" ends at 3, and start 4 ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<std::int64_t> change =
            cmdline::ReadWholeNumber(text.substr(start, comma - start), 1, 10000);
        if (!change)
            return false;
        at.push_back(static_cast<int>(*change));
        start = comma + 1;
    }
    return !at.empty();
}

} // namespace

std::vector<const CallEntry*> CallTable::For(std::string_view method) const {
    // A library title names the stage ("Erin Triples"); the table names the method once.
    std::string_view bare = method;
    // Only a stage name with a space before it and something before that space is stripped:
    // "Grandsire Triples" → "Grandsire", while "Triples" alone stays whole.
    for (const std::string_view stage : kStageNames) {
        if (method.size() > stage.size() + 1 && method.ends_with(stage) &&
            method[method.size() - stage.size() - 1] == ' ') {
            bare = method.substr(0, method.size() - stage.size() - 1);
            break;
        }
    }
    std::vector<const CallEntry*> found;
    // Both the full title and the stripped one are tried, so a table line may name either.
    for (const CallEntry& entry : entries)
        if (entry.method == method || entry.method == bare)
            found.push_back(&entry);
    return found;
}

CallTable ParseCallTable(std::string_view text, std::string_view name) {
    CallTable table;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line with no newline still ends at the text's end. Setting start past that end
        // stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines are counted too, so the numbers in messages are the file's own
        // line numbers.
        ++number;
        // A carriage return is dropped so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = std::string(name) + ":" + std::to_string(number) + ": ";
        const std::vector<std::string_view> columns = SplitTabs(line);
        if (columns.size() != 5) {
            table.errors.push_back(where + "five columns separated by tabs expected");
            continue;
        }
        CallEntry entry;
        entry.method = columns[0];
        entry.name = columns[2];
        entry.notation = columns[3];
        entry.line = number;
        // The symbol must be exactly one of the two one-letter strings, which is why front() below
        // always has a character.
        if (columns[1] != "-" && columns[1] != "s") {
            table.errors.push_back(where + "the symbol is \"-\" or \"s\"");
            continue;
        }
        entry.symbol = columns[1].front();
        if (entry.method.empty() || entry.name.empty() || entry.notation.empty()) {
            table.errors.push_back(where + "the method, name and notation are needed");
            continue;
        }
        if (!ReadWhere(columns[4], entry.at)) {
            table.errors.push_back(where + "where is \"end\" or changes from 1 such as \"3,9\"");
            continue;
        }
        table.entries.push_back(std::move(entry));
    }
    return table;
}

CallTable ReadCallTable(const std::string& path) {
    std::string text;
    // When ReadFileStart fails, the result is an empty table with no errors.
    if (!ReadFileStart(path, kMaxTableBytes, text))
        return {};
    return ParseCallTable(text, path);
}

std::string ExpandBrackets(const std::string& notation, int stage, std::string& error) {
    error.clear();
    // The notation becomes one Emit command of a method of its own; a quote in it would end
    // the command early, and braces would start a comment.
    if (notation.find_first_of("'{}\"") != std::string::npos) {
        error = "the notation holds a quote or a brace";
        return {};
    }
    // Notation without a bracket is returned unchanged, without running Zelq.
    if (notation.find('[') == std::string::npos)
        return notation;
    Zelq zelq;
    // The notation sits inside single quotes in a small Zelq program; the quote check above keeps
    // it from closing that quote early.
    zelq.m_strSource = "@(\"Call\", 2, ~, 1) '" + notation + "' .";
    zelq.m_strText = zelq.m_strSource;
    // A result of 0 from ProcessZelq is taken as failure; otherwise the expanded notation is read
    // back from m_strNotation.
    if (zelq.ProcessZelq(stage, false, kZelqFlags, false) == 0) {
        error = "\"" + notation + "\" cannot be worked out on " + std::to_string(stage) + " bells";
        return {};
    }
    return zelq.m_strNotation;
}

} // namespace touch
