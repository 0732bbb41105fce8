/*
 * Turns rows of a touch into drawing items on a Page, measured in cells of a square grid: bands,
 * numbers, masks, bell lines, rules, circles, texts and column outlines. AddColumn draws one
 * column of the touch, from row first to row last. AddSketches stacks call sketches one under
 * another, with a label row above each. Both pass their rows to AddRows and BellLine, which find a
 * bell's place with PlaceOf and its position with Grid, and both use RulesAfter for the rule-offs.
 */
#include "diagrams/DiagramItems.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace diagrams {

namespace {

constexpr double kLabelRatio = 0.62;      // notation and calls against the cell
constexpr double kHuntWidth = 0.75 / 12;  // a hunt bell's thin line, against the cell
constexpr double kFollowWidth = 2.0 / 12; // a followed bell's thick line
constexpr double kRuleWidth = 0.6 / 12;
constexpr double kCircleRadius = 0.44; // against the cell
constexpr double kMaskWidth = 0.96;    // what a mask hides of its cell
constexpr double kMaskHeight = 0.96;

// "1 3 5 2 6 4": a space after each symbol but the last, so each fills one cell.
std::string CellText(const touch::Row& row) {
    const std::string symbols = touch::RowText(row);
    std::string text;
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        if (k > 0)
            text += ' ';
        text += symbols[k];
    }
    return text;
}

// The bell's index in the row, with bells stored as bytes: in row {0, 2, 4, 1, 5, 3}, bell 4 is at
// place 2. A bell not in the row gives row.size().
int PlaceOf(const touch::Row& row, int bell) {
    const auto at = std::find(row.begin(), row.end(), static_cast<unsigned char>(bell));
    return static_cast<int>(at - row.begin());
}

bool Has(const std::vector<int>& bells, int bell) {
    return std::find(bells.begin(), bells.end(), bell) != bells.end();
}

struct Grid {
    Point corner;
    double cell;
    Point Centre(int place, std::int64_t line) const {
        return {corner.x + (place + 0.5) * cell,
                corner.y + (static_cast<double>(line) + 0.5) * cell};
    }
    double Below(std::int64_t line) const {
        return corner.y + (static_cast<double>(line) + 1) * cell;
    }
};

// The rows `rows` at lines from 0 of `grid`: bands, numbers and masks. `keep(k)` is true for a
// row whose numbers stay under the lines (a lead head); `lined` are the bells with lines.
template <typename Keep>
void AddRows(const std::vector<const touch::Row*>& rows, const Grid& grid, Style style,
             const std::vector<int>& lined, Keep keep, Page& page) {
    const double cell = grid.cell;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const touch::Row& row = *rows[k];
        const auto line = static_cast<std::int64_t>(k);
        // In the grid style, each place gets a cell-sized band in the colour of the bell in it,
        // graded over the row's length.
        if (style == Style::Grid)
            for (std::size_t p = 0; p < row.size(); ++p)
                page.bands.push_back({{grid.corner.x + static_cast<double>(p) * cell,
                                       grid.corner.y + static_cast<double>(k) * cell, cell, cell},
                                      BandColour(row[p], static_cast<int>(row.size()))});
        // The whole row is one left-aligned text centred on its line, sized from the cell by
        // kNumberPoints against kCellPoints.
        page.texts.push_back({{grid.corner.x, grid.Centre(0, line).y},
                              CellText(row),
                              Font::Cells,
                              cell * kNumberPoints / kCellPoints,
                              kInk,
                              Align::Left});
        // Only the lines style masks, and only on rows that keep rejects: each lined bell's number
        // gets a paper-coloured cover 0.96 of a cell, centred on its place.
        if (style != Style::Lines || keep(k))
            continue;
        for (const int bell : lined) {
            const Point centre = grid.Centre(PlaceOf(row, bell), line);
            page.masks.push_back(
                {{centre.x - kMaskWidth * cell / 2, centre.y - kMaskHeight * cell / 2,
                  kMaskWidth * cell, kMaskHeight * cell},
                 kPaper});
        }
    }
}

// One point per row, at the centre of the bell's place, so the line follows the bell down the
// column.
Line BellLine(const std::vector<const touch::Row*>& rows, const Grid& grid, int bell, double width,
              Rgb colour) {
    Line line{{}, width, colour};
    for (std::size_t k = 0; k < rows.size(); ++k)
        line.points.push_back(grid.Centre(PlaceOf(*rows[k], bell), static_cast<std::int64_t>(k)));
    return line;
}

void AddRule(const Grid& grid, int stage, std::int64_t line, Page& page) {
    const double y = grid.Below(line);
    page.lines.push_back({{{grid.corner.x, y}, {grid.corner.x + stage * grid.cell, y}},
                          kRuleWidth * grid.cell,
                          kInk});
}

} // namespace

bool RulesAfter(const RuleOff& rule, int leadLength, int index) {
    const int row = index + 1; // counted from 1, the lead head first
    // A lead length, first or every below 1 never rules, so every is never 0 in the modulo. With
    // first 2 and every 4, index 5 is row 6 and rules, since (6 − 2) % 4 = 0; index 4 does not.
    if (rule.first < 1 || rule.every < 1 || row < rule.first || row > leadLength)
        return false;
    return (row - rule.first) % rule.every == 0;
}

void AddColumn(const DiagramSource& source, std::int64_t first, std::int64_t last, Point corner,
               const ColumnStyle& style, Page& page) {
    const double cell = style.cell;
    const Grid grid{corner, cell};
    // A lead length of 0 or less counts as 1, so the modulos below never divide by 0.
    const int length = std::max(source.leadLength, 1);
    const auto end = static_cast<std::int64_t>(source.rows.size()) - 1;
    std::vector<const touch::Row*> rows;
    for (std::int64_t r = first; r <= last; ++r)
        rows.push_back(&source.rows[static_cast<std::size_t>(r)]);
    // Hunt bells come first, then the followed bells not already among them, so each bell appears
    // once.
    std::vector<int> lined = source.huntBells;
    for (const int bell : source.followed)
        if (!Has(lined, bell))
            lined.push_back(bell);
    const auto leadHead = [&](std::size_t k) {
        const std::int64_t r = first + static_cast<std::int64_t>(k);
        // A row counts as a lead head when its index in the touch is a multiple of the lead
        // length, or when it is the touch's final row.
        return r % length == 0 || r == end;
    };
    AddRows(rows, grid, style.style, lined, leadHead, page);
    // The column's outline is stage cells wide and one cell per row, and records its first and
    // last row index.
    page.columns.push_back(
        {{corner.x, corner.y, source.stage * cell, static_cast<double>(rows.size()) * cell},
         first,
         last});

    if (style.style == Style::Lines) {
        // A hunt bell that is also followed gets no thin line; the thick follow line below draws
        // it in its slot's ink.
        for (const int bell : source.huntBells)
            if (!Has(source.followed, bell))
                page.lines.push_back(BellLine(rows, grid, bell, kHuntWidth * cell, kHuntColour));
        for (std::size_t slot = 0; slot < source.followed.size(); ++slot)
            page.lines.push_back(BellLine(rows, grid, source.followed[slot], kFollowWidth * cell,
                                          FollowInk(static_cast<int>(slot))));
    }
    // Rules, circles and notation each belong to the change after row r, so none is drawn on the
    // column's last row.
    for (std::int64_t r = first; r <= last; ++r) {
        const std::int64_t line = r - first;
        const auto index = static_cast<int>(r % length);
        if (r < last && RulesAfter(source.ruleOff, length, index))
            AddRule(grid, source.stage, line, page);
        // The followed bells' place bells, circled as each lead starts.
        if (r < last && index == 0)
            for (std::size_t slot = 0; slot < source.followed.size(); ++slot)
                page.circles.push_back({grid.Centre(PlaceOf(*rows[static_cast<std::size_t>(line)],
                                                            source.followed[slot]),
                                                    line),
                                        kCircleRadius * cell, kFollowWidth * cell / 2,
                                        FollowInk(static_cast<int>(slot))});
        // Notation goes on every change, or only in the first lead (r below the lead length). It
        // is right-aligned 0.3 cell left of the column, level with the boundary between rows r and
        // r + 1.
        const bool notationHere = style.notation == NotationAt::All ||
                                  (style.notation == NotationAt::First && r < length);
        if (r < last && notationHere)
            page.texts.push_back({{corner.x - 0.3 * cell, grid.Below(line)},
                                  ChangeBetween(source.rows[static_cast<std::size_t>(r)],
                                                source.rows[static_cast<std::size_t>(r + 1)]),
                                  Font::Label,
                                  kLabelRatio * cell,
                                  kInk,
                                  Align::Right});
    }
    // Only calls after the column's first row, through its last, are written here: beside their
    // row, 0.3 cell right of the column, at 1.15 times the label size.
    for (const CallNote& call : source.calls)
        if (call.row > first && call.row <= last)
            page.texts.push_back(
                {{corner.x + (source.stage + 0.3) * cell, grid.Centre(0, call.row - first).y},
                 call.tag,
                 Font::Label,
                 kLabelRatio * cell * 1.15,
                 kInk,
                 Align::Left});
}

int SketchRows(const DiagramSource& source) {
    int rows = 0;
    for (const CallSketch& sketch : source.sketches)
        rows += (rows > 0 ? 1 : 0) + 1 + static_cast<int>(sketch.rows.size());
    return rows;
}

void AddSketches(const DiagramSource& source, Point corner, int rows, const ColumnStyle& style,
                 Page& page) {
    const double cell = style.cell;
    const int length = std::max(source.leadLength, 1);
    // Too tall for the column: leave out the row before each lead end.
    const int drop = SketchRows(source) > rows ? 1 : 0;
    double y = corner.y;
    for (const CallSketch& sketch : source.sketches) {
        page.texts.push_back({{corner.x, y + cell / 2},
                              sketch.label,
                              Font::Label,
                              kLabelRatio * cell * 1.15,
                              kInk,
                              Align::Left});
        y += cell;
        // A sketch with a single row keeps it.
        const int skip = std::min(drop, static_cast<int>(sketch.rows.size()) - 1);
        std::vector<const touch::Row*> shown;
        for (std::size_t k = static_cast<std::size_t>(skip); k < sketch.rows.size(); ++k)
            shown.push_back(&sketch.rows[k]);
        // Shifted by the dropped row, so lead heads and rule-offs still fall by each row's index
        // within the lead.
        const int firstIndex = sketch.firstIndex + skip;
        const Grid grid{{corner.x, y}, cell};
        const auto leadHead = [&](std::size_t k) {
            // Unlike a column's, a sketch's lead heads are only the multiples of the lead length.
            return (firstIndex + static_cast<int>(k)) % length == 0;
        };
        AddRows(shown, grid, style.style, sketch.bells, leadHead, page);
        if (style.style == Style::Lines)
            for (std::size_t k = 0; k < sketch.bells.size(); ++k)
                page.lines.push_back(BellLine(shown, grid, sketch.bells[k], kFollowWidth * cell,
                                              FollowInk(static_cast<int>(k))));
        for (std::size_t k = 0; k + 1 < shown.size(); ++k)
            if (RulesAfter(source.ruleOff, length, (firstIndex + static_cast<int>(k)) % length))
                AddRule(grid, source.stage, static_cast<std::int64_t>(k), page);
        // Moves past the rows and one blank row, where the next label starts.
        y += (static_cast<double>(shown.size()) + 1) * cell;
    }
}

Rgb FollowInk(int slot) {
    // On paper: blue first, as ringers' diagrams draw the working bell, then plum, brown and
    // grey as the window's follow colours (its white would not show).
    constexpr std::array<Rgb, 4> kInks{0x1446D8, 0x800080, 0x8B4513, 0x707070};
    // Slots beyond 3 share the grey, and negative slots take the blue.
    return kInks[static_cast<std::size_t>(std::clamp(slot, 0, 3))];
}

Rgb BandColour(int bell, int stage) {
    // Hue from blue (240°) down to red (0°), pale enough for black numbers on top.
    const double fraction = stage > 1 ? static_cast<double>(bell) / (stage - 1) : 0.0;
    const double hue = (1.0 - fraction) * 240.0 / 60.0;
    const double saturation = 0.45, value = 1.0;
    const double chroma = value * saturation;
    // Hue is counted in sixths of the circle. For bells 0 … stage − 1 it stays within 0 … 4, so
    // the last branch covers cyan to blue.
    const double x = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hue < 1)
        r = chroma, g = x;
    else if (hue < 2)
        r = x, g = chroma;
    else if (hue < 3)
        g = chroma, b = x;
    else
        g = x, b = chroma;
    // With stage 6, bell 0 has chroma 0.45 and m 0.55, so its channels are 140, 140, 255, giving
    // 0x8C8CFF; bell 5 gives 0xFF8C8C.
    const double m = value - chroma;
    const auto channel = [m](double c) {
        return static_cast<Rgb>(std::lround((c + m) * 255.0)) & 0xFF;
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

} // namespace diagrams
