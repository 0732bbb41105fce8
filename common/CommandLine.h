#pragma once

// The pieces of command-line reading that the program's headless modes and the zelq tool
// share: an option's inline value ("--stage=6"), its value from the next argument
// ("--stage 6"), and whole numbers in a range. Each parser keeps its own table of options and
// its own messages.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

// A long option split at its first '=': "--stage=6" → {"--stage", "6"}. Anything else,
// "-h" and "a=b.zelq" included, is a name without an inline value.
struct Argument {
    std::string_view name;
    std::optional<std::string> inlineValue;
};
Argument Split(std::string_view argument);

// Walks the arguments one by one, handing an option its value.
class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool AtEnd() const { return m_index >= m_arguments.size(); }
    const std::string& Current() const { return m_arguments[m_index]; }
    void Advance() { ++m_index; }

    // The value of the current option: `inlineValue` when it has one, otherwise the next
    // argument, which is then used up. Nothing when the arguments end first.
    std::optional<std::string> TakeValue(const std::optional<std::string>& inlineValue);

private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_index = 0;
};

// One entry of a program's --help: a mode of the program with its lines, or an option or a note
// that belongs to the modes before it. --help prints every entry's lines and --version lists
// the modes, both from one table, so neither can leave out what the other names.
struct UsageEntry {
    std::string mode; // as --version names it ("--rows"); empty for an option or a note
    std::string text; // its lines in --help, each ending in '\n'
};

// "Usage:" and the lines of every entry, in order.
std::string UsageText(const std::vector<UsageEntry>& table);

// The modes of the table, in order, joined by ", ": "window (default), --rows, --help".
std::string ModesText(const std::vector<UsageEntry>& table);

// A whole decimal number in [low, high], or nothing: "12" → 12; "", "1x", "+3" → nothing.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t low,
                                            std::int64_t high);

} // namespace cmdline
