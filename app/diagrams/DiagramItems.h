#pragma once

// The items of one column of rows and of the call sketches, placed at a given corner: the part
// of the layout that knows what ringers draw, apart from the part that fits pages.

#include "diagrams/DiagramLayout.h"

namespace diagrams {

// What every column shares.
struct ColumnStyle {
    double cell = kCellPoints;
    Style style = Style::Lines;
    NotationAt notation = NotationAt::First;
};

// True when a rule goes under the row `index` of a lead (the lead head is 0).
bool RulesAfter(const RuleOff& rule, int leadLength, int index);

// Rows `first` … `last` of `source`, their first cell's top left corner at `corner`.
void AddColumn(const DiagramSource& source, std::int64_t first, std::int64_t last, Point corner,
               const ColumnStyle& style, Page& page);

// The bob and single sketches one above the other from `corner`, in `rows` rows at most.
void AddSketches(const DiagramSource& source, Point corner, int rows, const ColumnStyle& style,
                 Page& page);

// Rows the sketches take one above the other: a label and their rows each, a row between.
int SketchRows(const DiagramSource& source);

} // namespace diagrams
