/*
 * Maps the command line's and the dialog's words to the diagram's enums through three word tables,
 * read forwards by Read and backwards by Word. ReadRuleOff reads a rule-off given as one number,
 * or as two separated by a comma.
 */
#include "diagrams/DiagramOptions.h"

#include "common/CommandLine.h"

#include <array>
#include <utility>

namespace diagrams {

namespace {

constexpr std::array<std::pair<std::string_view, Style>, 3> kStyles{
    {{"lines", Style::Lines}, {"numbers", Style::Numbers}, {"grid", Style::Grid}}};
constexpr std::array<std::pair<std::string_view, Paper>, 2> kPapers{
    {{"a4", Paper::A4}, {"letter", Paper::Letter}}};
constexpr std::array<std::pair<std::string_view, NotationAt>, 3> kNotations{
    {{"first", NotationAt::First}, {"all", NotationAt::All}, {"none", NotationAt::None}}};

// A linear search of a small table; a word not in it, including any difference in case, gives
// nothing.
template <typename T, std::size_t N>
std::optional<T> Read(const std::array<std::pair<std::string_view, T>, N>& table,
                      std::string_view word) {
    for (const auto& [name, value] : table)
        if (name == word)
            return value;
    return std::nullopt;
}

// The reverse lookup; a value not in the table falls back to the first entry's word.
template <typename T, std::size_t N>
std::string_view Word(const std::array<std::pair<std::string_view, T>, N>& table, T value) {
    for (const auto& [name, known] : table)
        if (known == value)
            return name;
    return table.front().first;
}

// The bound passed to ReadWholeNumber for both rule-off numbers.
constexpr std::int64_t kMostRows = 100000; // beyond any lead

} // namespace

std::optional<Style> ReadStyle(std::string_view word) {
    return Read(kStyles, word);
}

std::optional<Paper> ReadPaper(std::string_view word) {
    return Read(kPapers, word);
}

std::optional<NotationAt> ReadNotationAt(std::string_view word) {
    return Read(kNotations, word);
}

std::optional<RuleOff> ReadRuleOff(std::string_view text) {
    // Without a comma, substr(0, npos) takes the whole text as the one number.
    const std::size_t comma = text.find(',');
    const auto first = cmdline::ReadWholeNumber(text.substr(0, comma), 1, kMostRows);
    if (!first)
        return std::nullopt;
    // One number rules off after that row and every as many rows after it: "12" gives {12, 12}.
    if (comma == std::string_view::npos)
        return RuleOff{static_cast<int>(*first), static_cast<int>(*first)};
    // Once there is a comma, the text after it must be a number too, so "4," gives nothing rather
    // than {4, 4}.
    const auto every = cmdline::ReadWholeNumber(text.substr(comma + 1), 1, kMostRows);
    if (!every)
        return std::nullopt;
    return RuleOff{static_cast<int>(*first), static_cast<int>(*every)};
}

std::string_view StyleWord(Style style) {
    return Word(kStyles, style);
}

std::string_view PaperWord(Paper paper) {
    return Word(kPapers, paper);
}

std::string_view NotationWord(NotationAt at) {
    return Word(kNotations, at);
}

} // namespace diagrams
