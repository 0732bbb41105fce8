/*
 * Fits a diagram's columns of rows onto pages and places every item. A Plan holds the page size,
 * the stage and how many slots must be placed, and its At method says, for one cell size, how many
 * columns go across, how many sets go down and how many pages that takes. ChooseCell searches cell
 * sizes with At. LayoutDiagram then walks the slots in order, handing each column of rows, or the
 * sketches, to DiagramItems with its top left corner, and adds each page's title and page number.
 * DescribeLayout turns the result into one line for the user.
 */
#include "diagrams/DiagramLayout.h"

#include "diagrams/DiagramItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace diagrams {

namespace {

constexpr double kTitlePoints = 14.0;
constexpr double kPageNumberPoints = 9.0;

// How the columns stand at one cell size: across, down and on how many pages.
struct Fit {
    // False when not even one column fits across, or not one set fits down; the other fields are
    // then left at 0.
    bool fits = false;
    int across = 0;
    int down = 0;
    std::int64_t pages = 0;
};

// What the fit depends on besides the cell size, so At can be tried at many sizes without redoing
// the counts.
struct Plan {
    Point page;
    int stage = 0;
    int rowsPerColumn = 0;  // cells down a column: its leads and the next lead head
    // The sketches take a slot of their own after the last column of rows, so they are laid out
    // like one more column.
    std::int64_t slots = 0; // columns of rows, and one for the sketches
    int columns = 0;        // asked for; 0 as many as fit

    // The room for columns; the title band is taken off the height as well as the margins.
    double Width() const { return page.x - 2 * kMargin; }
    double Height() const { return page.y - 2 * kMargin - kTitleBand; }

    Fit At(double cell) const {
        Fit fit;
        // A column's width in cells: one cell per bell, then the gap that also holds the notation.
        const int pitch = stage + kGapCells;
        // With `columns` asked for, that count is only checked against the width. Otherwise it is
        // the most that fit: the block needs a gap at its left too, so one gap is taken off first.
        // Example: A4 portrait is 547.28 points wide inside the margins; stage 8 at 12 points
        // gives (45.6 - 3) / 11 = 3.87, so 3 across, and 36 cells make 432 points.
        const int across = columns > 0
                               ? columns
                               : static_cast<int>(std::floor((Width() / cell - kGapCells) / pitch));
        if (across < 1 || (across * pitch + kGapCells) * cell > Width() + 1e-9)
            return fit;
        // Each set takes rowsPerColumn + 1 cells, a blank row below it, but the last set needs no
        // blank row, hence the extra cell on top of the height. Example: 769.89 points high at 12
        // points, with 17 rows a column: 781.89 / 216 = 3.6, so 3 sets down.
        const int down =
            static_cast<int>(std::floor((Height() + cell) / ((rowsPerColumn + 1) * cell) + 1e-9));
        if (down < 1)
            return fit;
        fit.fits = true;
        // Without an asked count, a short diagram does not claim more columns than it has slots,
        // so the block is centred on what is actually there.
        fit.across = columns > 0 ? across : static_cast<int>(std::min<std::int64_t>(across, slots));
        fit.down = down;
        const std::int64_t perPage = static_cast<std::int64_t>(fit.across) * down;
        // Rounds up: 7 slots at 3 per page need 3 pages.
        fit.pages = (slots + perPage - 1) / perPage;
        return fit;
    }
};

// The largest cell, from 7 to 12 points in hundredths, that needs no more pages than 7 do.
double ChooseCell(const Plan& plan) {
    // At 7 points the most slots fit on a page, so this is the fewest pages any allowed size can
    // give; LayoutDiagram calls this only after checking that 7 points fits.
    const std::int64_t fewest = plan.At(kLeastCell).pages;
    if (plan.At(kCellPoints).fits && plan.At(kCellPoints).pages <= fewest)
        return kCellPoints;
    // Searched in hundredths of a point, so the result is the largest hundredth for which At still
    // gives no more than `fewest` pages.
    int low = static_cast<int>(kLeastCell * 100), high = static_cast<int>(kCellPoints * 100);
    while (high - low > 1) { // low always fits in `fewest` pages, high never does
        const int middle = (low + high) / 2;
        const Fit fit = plan.At(middle / 100.0);
        (fit.fits && fit.pages <= fewest ? low : high) = middle;
    }
    return low / 100.0;
}

// Example: Plural(1, "page", "pages") gives "1 page"; a count of 3 gives "3 pages".
std::string Plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

// Landscape swaps the portrait sides.
Point PaperSize(Paper paper, bool landscape) {
    const Point portrait = paper == Paper::A4 ? Point{595.28, 841.89} : Point{612, 792};
    return landscape ? Point{portrait.y, portrait.x} : portrait;
}

Layout LayoutDiagram(const DiagramSource& source, const DiagramOptions& options) {
    Layout layout;
    const Point page = PaperSize(options.paper, options.landscape);
    layout.width = page.x;
    layout.height = page.y;
    // At least two rows are needed: one row alone has no change to draw.
    if (source.rows.size() < 2 || source.stage < 1) {
        layout.error = "there are no rows to draw";
        return layout;
    }
    // A column holds whole leads; fewer than one lead, or a lead length of 0, is treated as 1.
    const int leadsPerColumn = std::max(options.leadsPerColumn, 1);
    const std::int64_t rowsPerColumn =
        static_cast<std::int64_t>(leadsPerColumn) * std::max(source.leadLength, 1);
    // Columns round up, so a last column may hold fewer leads than the others.
    const std::int64_t columns = (source.Leads() + leadsPerColumn - 1) / leadsPerColumn;
    Plan plan;
    plan.page = page;
    plan.stage = source.stage;
    // One row more than the leads, for the next lead head at the foot of each column; capped so
    // the later int arithmetic stays in range.
    plan.rowsPerColumn = static_cast<int>(std::min<std::int64_t>(rowsPerColumn + 1, 1 << 20));
    plan.slots = columns + (source.sketches.empty() ? 0 : 1);
    plan.columns = options.columns;
    // If nothing fits at the smallest cell, no size will. The message blames the asked-for column
    // count when those columns alone are too wide at 7 points, and the column's height otherwise.
    if (!plan.At(kLeastCell).fits) {
        layout.error = options.columns > 0 &&
                               plan.columns * (source.stage + kGapCells) * kLeastCell > plan.Width()
                           ? Plural(options.columns, "column", "columns") + " of " +
                                 std::to_string(source.stage) +
                                 " bells do not fit across the paper at 7 points"
                           : "a column of " + std::to_string(rowsPerColumn) +
                                 " rows does not fit on the paper at 7 points: give fewer "
                                 "leads a column";
        return layout;
    }
    const double cell = ChooseCell(plan);
    const Fit fit = plan.At(cell);
    layout.cell = cell;
    layout.columnsPerSet = fit.across;
    // Fewer sets than fit when the slots run out on the first page, so a short diagram reports
    // only the sets it uses.
    layout.setsPerPage = static_cast<int>(
        std::min<std::int64_t>(fit.down, (plan.slots + fit.across - 1) / fit.across));
    layout.pages.resize(static_cast<std::size_t>(fit.pages));

    const ColumnStyle style{cell, options.style, options.notation};
    // The block's width at the chosen cell: each column with its gap, plus the gap at the block's
    // left.
    const double blockWidth = (fit.across * (source.stage + kGapCells) + kGapCells) * cell;
    // The block is centred between the margins, and its first column starts one gap further in,
    // leaving room for the notation beside it.
    const double left = kMargin + (plan.Width() - blockWidth) / 2 + kGapCells * cell;
    const double top = kMargin + kTitleBand;
    const std::int64_t perPage = static_cast<std::int64_t>(fit.across) * fit.down;
    const auto last = static_cast<std::int64_t>(source.rows.size()) - 1;
    // Slots fill a page across, then down, before the next page: the page is the slot divided by
    // the slots a page holds, and the remainder gives its column and set.
    for (std::int64_t slot = 0; slot < plan.slots; ++slot) {
        Page& onto = layout.pages[static_cast<std::size_t>(slot / perPage)];
        const std::int64_t at = slot % perPage;
        const Point corner{
            left + static_cast<double>(at % fit.across) * (source.stage + kGapCells) * cell,
            top + static_cast<double>(at / fit.across) * (plan.rowsPerColumn + 1) * cell};
        if (slot < columns) {
            // Consecutive columns share a row: with leads of 16 rows, the first column shows rows
            // 0 to 16 and the second rows 16 to 32. The last column stops at the source's last
            // row.
            const std::int64_t first = slot * rowsPerColumn;
            AddColumn(source, first, std::min(first + rowsPerColumn, last), corner, style, onto);
        } else {
            // The sketches may use as many rows as a column of rows has.
            AddSketches(source, corner, plan.rowsPerColumn, style, onto);
        }
    }
    for (std::size_t k = 0; k < layout.pages.size(); ++k) {
        Page& onto = layout.pages[k];
        // Centred in the title band, drawn slightly above the band's centre.
        onto.texts.push_back({{page.x / 2, kMargin + kTitleBand / 2 - 4},
                              source.title,
                              Font::Title,
                              kTitlePoints,
                              kInk,
                              Align::Centre});
        // Centred in the bottom margin, with the page count known because every page was made
        // above.
        onto.texts.push_back(
            {{page.x / 2, page.y - kMargin / 2},
             "Page " + std::to_string(k + 1) + " of " + std::to_string(layout.pages.size()),
             Font::Label,
             kPageNumberPoints,
             kInk,
             Align::Centre});
    }
    return layout;
}

std::string DescribeLayout(const Layout& layout) {
    if (!layout.error.empty())
        return layout.error;
    char size[32];
    // Two decimals, so "11.49" as in the dialog's report.
    std::snprintf(size, sizeof size, "%.2f", layout.cell);
    return Plural(static_cast<std::int64_t>(layout.pages.size()), "page", "pages") + ", cells of " +
           size + " points, " + Plural(layout.columnsPerSet, "column", "columns") + " across in " +
           Plural(layout.setsPerPage, "set", "sets");
}

} // namespace diagrams
