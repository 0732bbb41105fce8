#pragma once

// What a printed diagram should look like, as the command line and the export dialog give it.
// Plain C++; every field has the default a ringer expects without asking.

#include <optional>
#include <string>
#include <string_view>

namespace diagrams {

// lines: numbers with the hunt and followed bells drawn over them (numbers under a line left
// out); numbers: the numbers alone; grid: each bell a band of its spectrum colour.
enum class Style { Lines, Numbers, Grid };
enum class Paper { A4, Letter };
// Where the place notation is written: beside the first lead only, beside every lead, or not.
enum class NotationAt { First, All, None };

// Rule off after row `first` of each lead (the lead head is row 1), then every `every` rows.
struct RuleOff {
    int first = 0;
    int every = 0;
    bool operator==(const RuleOff&) const = default;
};

struct DiagramOptions {
    Style style = Style::Lines;
    int leadsPerColumn = 1;
    int columns = 0; // 0: as many as fit
    Paper paper = Paper::A4;
    bool landscape = false;
    NotationAt notation = NotationAt::First;
    std::optional<RuleOff> ruleOff; // none: the method's own (see DefaultRuleOff)
    std::string title;              // "": the method's title and stage name
};

// The words of the command line and the dialog: "lines" → Lines; nothing for any other word.
std::optional<Style> ReadStyle(std::string_view word);
std::optional<Paper> ReadPaper(std::string_view word);
std::optional<NotationAt> ReadNotationAt(std::string_view word);
// "4,4" → {4, 4}; "12" → {12, 12}: both at least 1.
std::optional<RuleOff> ReadRuleOff(std::string_view text);

std::string_view StyleWord(Style style);
std::string_view PaperWord(Paper paper);
std::string_view NotationWord(NotationAt at);

} // namespace diagrams
