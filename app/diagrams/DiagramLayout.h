#pragma once

// A diagram laid out on its pages before any painting: every box, line, text and circle in
// points from the page's top left corner. One layout serves the PDF, the SVG, the printer and
// the print preview, so they cannot disagree. Plain C++.

#include "diagrams/DiagramOptions.h"
#include "diagrams/DiagramSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace diagrams {

using Rgb = std::uint32_t; // 0xRRGGBB

inline constexpr double kCellPoints = 12.0;   // a cell as the printers draw it
inline constexpr double kNumberPoints = 10.0; // the numbers in a 12-point cell
inline constexpr double kLeastCell = 7.0;     // smaller than this: another page instead
inline constexpr int kGapCells = 3;           // between columns, and the notation's margin
inline constexpr double kMargin = 24.0;       // round the page
inline constexpr double kTitleBand = 24.0;    // the title's height at the top of each page
inline constexpr Rgb kHuntColour = 0xD01010;
inline constexpr Rgb kInk = 0x000000;
inline constexpr Rgb kPaper = 0xFFFFFF;

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

enum class Font {
    Cells, // a row: its symbols with a space between, so each stands in its cell (pitch: cell)
    Label, // notation, calls, page numbers
    Title
};
enum class Align { Left, Centre, Right };

// One text run. For Font::Cells `at` is the left edge of the row's first cell, and each
// symbol and the space after it fill one cell; else `at` is where `align` puts the text.
// `at.y` is the text's vertical centre.
struct Text {
    Point at;
    std::string text;
    Font font = Font::Label;
    double size = kNumberPoints; // points
    Rgb colour = kInk;
    Align align = Align::Left;
};

struct Line {
    std::vector<Point> points;
    double width = 1;
    Rgb colour = kInk;
};

struct Circle {
    Point centre;
    double radius = 0;
    double width = 1;
    Rgb colour = kInk;
};

struct Box {
    Rect rect;
    Rgb fill = kPaper;
};

// Where a column of rows stands, for what reads the layout back (the tests, the dialog).
struct Column {
    Rect cells;                // its rows' cells
    std::int64_t firstRow = 0; // counted from the source's row 0
    std::int64_t lastRow = 0;  // the next lead head, shown again at the top of the next
};

// Painted in this order: bands under the numbers, the numbers, masks that leave out numbers
// under lines, then the lines and circles.
struct Page {
    std::vector<Box> bands;
    std::vector<Text> texts;
    std::vector<Box> masks;
    std::vector<Line> lines;
    std::vector<Circle> circles;
    std::vector<Column> columns;
};

struct Layout {
    std::string error; // why nothing could be laid out, or ""
    double width = 0;  // a page, in points
    double height = 0;
    double cell = kCellPoints;
    int columnsPerSet = 0; // across the page
    int setsPerPage = 0;   // down it
    std::vector<Page> pages;
};

// The pages of `source` drawn as `options` ask. Cells are 12 points unless the diagram needs
// more pages than it would at a smaller size; then they shrink, never below 7 points, as far
// as the fewest pages need. An error when not even one column fits on the paper at 7 points.
Layout LayoutDiagram(const DiagramSource& source, const DiagramOptions& options);

// "1 page, cells of 11.49 points, 4 columns in 2 sets" for the dialog and the export's report.
std::string DescribeLayout(const Layout& layout);

// The paper's size in points: a4 595.28 × 841.89, letter 612 × 792 (swapped in landscape).
Point PaperSize(Paper paper, bool landscape);

// The colour a followed bell in follow slot `slot` is drawn in on paper.
Rgb FollowInk(int slot);

// A bell's band colour in the grid style: the spectrum from blue (the treble) to red.
Rgb BandColour(int bell, int stage);

} // namespace diagrams
