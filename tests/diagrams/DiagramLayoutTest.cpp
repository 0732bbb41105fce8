// The layout of a printed diagram, read back from its boxes, lines, texts and circles before any
// painting: columns, the followed bell's line and place bells, rule-offs, calls and pages.

#include "diagrams/DiagramLayout.h"
#include "TouchFixture.h"
#include "diagrams/DiagramSource.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace diagrams {
namespace {

// Looks the method up in the fixture library by its library title (at throws std::out_of_range if
// it is absent) and derives its calls under the shorter title, taking stage and lead from the
// entry.
touch::MethodCalls Method(const std::string& libraryTitle, const std::string& title) {
    const touch::testing::LibraryMethod& method = touch::testing::Library().at(libraryTitle);
    return touch::DeriveCalls(title, method.stage, method.lead, {});
}

// A failure is recorded as a non-fatal expectation carrying the error text, and a default
// DiagramSource comes back, so the calling test goes on to fail on its own checks rather than
// crash on an empty optional.
DiagramSource PlainCourse(const std::string& libraryTitle, const std::string& title) {
    std::string error;
    std::optional<DiagramSource> source = PlainCourseSource(Method(libraryTitle, title), error);
    EXPECT_TRUE(source) << error;
    return source.value_or(DiagramSource{});
}

// Zero-based place of `bell` in `row`, or row.size() when the bell is not in the row; callers add
// one for an ordinal such as 2nds.
int PlaceOf(const touch::Row& row, int bell) {
    return static_cast<int>(std::find(row.begin(), row.end(), bell) - row.begin());
}

// The horizontal black lines across `column`: its rule-offs, as rows above them.
std::vector<int> RulesIn(const Page& page, const Column& column, double cell) {
    std::vector<int> rows;
    for (const Line& line : page.lines) {
        // Keeps only two-point horizontal ink lines that start at the column's left edge, within
        // 0.01 points, and lie inside its height; bell lines, hunt lines and other columns' rules
        // all fail one of these tests.
        if (line.colour != kInk || line.points.size() != 2 ||
            line.points[0].y != line.points[1].y ||
            std::fabs(line.points[0].x - column.cells.x) > 0.01 ||
            line.points[0].y < column.cells.y ||
            line.points[0].y > column.cells.y + column.cells.height)
            continue;
        // Rounds the distance from the column's top to a whole number of cells: a rule at cells.y
        // + 12 × cell gives 12, a rule under the column's twelfth row.
        rows.push_back(static_cast<int>(std::lround((line.points[0].y - column.cells.y) / cell)));
    }
    // Sorted so the comparison with the expected rows does not depend on the order the lines were
    // drawn in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Exact match on the whole text run; the first match is returned, and the tests use the pointer
// only as true or false.
const Text* FindText(const Page& page, const std::string& text) {
    for (const Text& item : page.texts)
        if (item.text == text)
            return &item;
    return nullptr;
}

TEST(DiagramLayout, PlainBobMinorColumnsLinePlaceBellsAndNotation) {
    const DiagramSource source = PlainCourse("Plain Bob Minor", "Plain Bob");
    EXPECT_EQ(source.title, "Plain Bob Minor");
    ASSERT_EQ(source.followed, std::vector<int>{1}); // bell 2 makes 2nds at the lead end
    EXPECT_EQ(source.huntBells, std::vector<int>{0});
    // Default options: the sixty changes of the plain course at the full cell size fit on one
    // page.
    const Layout layout = LayoutDiagram(source, {});
    ASSERT_EQ(layout.error, "");
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.cell, kCellPoints);
    const Page& page = layout.pages[0];
    // Sixty changes in leads of twelve give five columns.
    ASSERT_EQ(page.columns.size(), 5u);
    const double cell = layout.cell;

    // Five columns of a lead head and the 12 rows after it; each row one text run.
    const std::vector<int> placeBells{2, 4, 6, 5, 3};
    for (std::size_t k = 0; k < 5; ++k) {
        const Column& column = page.columns[k];
        // Column k starts at row 12k and holds 13 rows, so the lead head that closes one column
        // also opens the next: column 0 is rows 0–12, column 1 rows 12–24.
        EXPECT_EQ(column.firstRow, static_cast<std::int64_t>(12 * k));
        EXPECT_EQ(column.lastRow - column.firstRow, 12);
        EXPECT_DOUBLE_EQ(column.cells.height, 13 * cell);
        for (std::int64_t r = column.firstRow; r <= column.lastRow; ++r)
            EXPECT_TRUE(FindText(page,
                                 [&] {
                                     // The expected run is the row's symbols from RowText, each
                                     // separated from the next by a single space.
                                     std::string cells;
                                     for (const char symbol :
                                          touch::RowText(source.rows[static_cast<std::size_t>(r)]))
                                         cells +=
                                             (cells.empty() ? "" : " ") + std::string(1, symbol);
                                     return cells;
                                 }()))
                << "row " << r;

        // Bell 2's thick line passes through its cell in every row of the column.
        const auto line = std::find_if(page.lines.begin(), page.lines.end(), [&](const Line& l) {
            // The followed line is found by its first point, which sits in the middle of the
            // column's top row and strictly inside the column.
            return l.colour == FollowInk(0) && !l.points.empty() &&
                   l.points.front().y == column.cells.y + cell / 2 &&
                   l.points.front().x > column.cells.x &&
                   l.points.front().x < column.cells.x + column.cells.width;
        });
        ASSERT_NE(line, page.lines.end()) << "column " << k;
        // One point per row of the column: the line starts again in each column rather than
        // running on across the page.
        ASSERT_EQ(line->points.size(), 13u);
        for (std::size_t r = 0; r < 13; ++r) {
            const touch::Row& row = source.rows[column.firstRow + r];
            // A bell in zero-based place p is centred p + 0.5 cells in from the column's left
            // edge.
            EXPECT_DOUBLE_EQ(line->points[r].x, column.cells.x + (PlaceOf(row, 1) + 0.5) * cell);
            EXPECT_DOUBLE_EQ(line->points[r].y, column.cells.y + (r + 0.5) * cell);
        }
        // Its place bell circled at the lead head: 2nds, 4ths, 6ths, 5ths, 3rds.
        EXPECT_EQ(PlaceOf(source.rows[column.firstRow], 1) + 1, placeBells[k]);
        const auto circle =
            std::find_if(page.circles.begin(), page.circles.end(), [&](const Circle& c) {
                // The circle is looked for in the top row of the column and within its first six
                // cells, the six places of a Minor row.
                return c.centre.y == column.cells.y + cell / 2 && c.centre.x > column.cells.x &&
                       c.centre.x < column.cells.x + 6 * cell;
            });
        ASSERT_NE(circle, page.circles.end());
        // Ordinal place n is centred n − 0.5 cells in: 4ths gives 3.5 cells.
        EXPECT_DOUBLE_EQ(circle->centre.x, column.cells.x + (placeBells[k] - 0.5) * cell);
        // Ruled off at the lead end only.
        EXPECT_EQ(RulesIn(page, column, cell), std::vector<int>{12});
    }
    // One place-bell circle per column and no others on the page.
    EXPECT_EQ(page.circles.size(), 5u);
    // The treble's thin red line in every column.
    EXPECT_EQ(std::count_if(page.lines.begin(), page.lines.end(),
                            [](const Line& l) { return l.colour == kHuntColour; }),
              5);
    // Numbers under lines left out, but not at the lead heads: two a row between them.
    EXPECT_EQ(std::count_if(page.masks.begin(), page.masks.end(),
                            [&](const Box& mask) {
                                // Each column has 13 rows less its two lead heads, 11, and in each
                                // of those two numbers are masked, the treble's and bell 2's: 5 ×
                                // 11 × 2.
                                const double x = mask.rect.x + mask.rect.width / 2;
                                const double y = mask.rect.y + mask.rect.height / 2;
                                return std::any_of(
                                    page.columns.begin(), page.columns.end(), [&](const Column& c) {
                                        return x > c.cells.x && x < c.cells.x + c.cells.width &&
                                               y > c.cells.y && y < c.cells.y + c.cells.height;
                                    });
                            }),
              5 * 11 * 2);

    // The place notation beside the first lead only, left of it.
    std::vector<std::string> notation;
    // Right-aligned labels are taken as the notation, in the order the page holds its texts.
    for (const Text& text : page.texts)
        if (text.font == Font::Label && text.align == Align::Right)
            notation.push_back(text.text);
    // One entry per change of the first lead, twelve in all, ending at the lead end's 12.
    EXPECT_EQ(notation, (std::vector<std::string>{"x", "16", "x", "16", "x", "16", "x", "16", "x",
                                                  "16", "x", "12"}));
    // The lead ends of a bob and a single, in the slot after the last column.
    EXPECT_TRUE(FindText(page, "Bob 14"));
    EXPECT_TRUE(FindText(page, "Single 1234"));
    EXPECT_TRUE(FindText(page, "Plain Bob Minor"));
    EXPECT_TRUE(FindText(page, "Page 1 of 1"));
}

// Each case gives the rows a column's rules stand under, either from the method's own default or
// from a rule-off given explicitly.
TEST(DiagramLayout, RuleOffsAsRingersDrawThem) {
    struct Case {
        const char* library;
        const char* title;
        std::vector<int> rules; // rows a column's rules stand under
        // Empty leaves the rule-off to the method; a value replaces it.
        std::optional<RuleOff> given;
    };
    const std::vector<Case> cases{
        {"Cambridge Surprise Minor", "Cambridge Surprise", {4, 8, 12, 16, 20, 24}, {}},
        {"Stedman Triples", "Stedman", {3, 9}, {}}, // the six ends
        {"Plain Bob Minor", "Plain Bob", {2, 8}, RuleOff{2, 6}},
        {"Kent Treble Bob Minor", "Kent Treble Bob", {4, 8, 12, 16, 20, 24}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        DiagramSource source = PlainCourse(test.library, test.title);
        DiagramOptions options;
        options.ruleOff = test.given;
        // The options are applied to the source before layout, and the same options are passed to
        // LayoutDiagram as well.
        ApplyOptions(source, {}, options);
        const Layout layout = LayoutDiagram(source, options);
        ASSERT_EQ(layout.error, "");
        // Every column of every page must carry the same rules, since each column starts at a lead
        // head.
        for (const Page& page : layout.pages)
            for (const Column& column : page.columns)
                EXPECT_EQ(RulesIn(page, column, layout.cell), test.rules)
                    << "column from row " << column.firstRow;
    }
}

TEST(DiagramLayout, CellsShrinkToKeepTheFewestPagesAndNeverBelowSeven) {
    // Cambridge Surprise Major's plain course: one A4 page, two sets, about 11.5 points.
    const Layout major =
        LayoutDiagram(PlainCourse("Cambridge Surprise Major", "Cambridge Surprise"), {});
    ASSERT_EQ(major.error, "");
    EXPECT_EQ(major.pages.size(), 1u);
    EXPECT_EQ(major.setsPerPage, 2);
    EXPECT_NEAR(major.cell, 11.5, 0.1);
    // DescribeLayout reports the cell to two decimal places, which is why EXPECT_NEAR above allows
    // a tenth of a point.
    EXPECT_EQ(DescribeLayout(major), "1 page, cells of 11.49 points, 4 columns across in 2 sets");

    // Letter is shorter: a little smaller still; landscape turns the page.
    DiagramOptions letter;
    letter.paper = Paper::Letter;
    letter.landscape = true;
    // US Letter is 612 by 792 points; landscape swaps width and height.
    const Layout turned = LayoutDiagram(PlainCourse("Plain Bob Minor", "Plain Bob"), letter);
    EXPECT_EQ(turned.width, 792);
    EXPECT_EQ(turned.height, 612);

    // A column too tall for the page at 7 points is an error, not a smaller cell.
    DiagramOptions tall;
    // Four leads of 32 rows make 128 rows, and at the 7-point minimum that needs 896 points, more
    // than an A4 page's height of about 842, so layout fails instead of shrinking further.
    tall.leadsPerColumn = 4;
    const Layout error =
        LayoutDiagram(PlainCourse("Cambridge Surprise Major", "Cambridge Surprise"), tall);
    // A failed layout carries no pages, only its error text.
    EXPECT_TRUE(error.pages.empty());
    EXPECT_EQ(error.error, "a column of 128 rows does not fit on the paper at 7 points: give "
                           "fewer leads a column");

    // Two leads a column and three columns, as asked.
    DiagramOptions two;
    // Two leads of 12 per column: columns start at rows 0, 24 and 48, and the third stops at row
    // 60, the end of the course.
    two.leadsPerColumn = 2;
    two.columns = 3;
    const Layout paired = LayoutDiagram(PlainCourse("Plain Bob Minor", "Plain Bob"), two);
    ASSERT_EQ(paired.pages.size(), 1u);
    EXPECT_EQ(paired.columnsPerSet, 3);
    ASSERT_EQ(paired.pages[0].columns.size(), 3u);
    EXPECT_EQ(paired.pages[0].columns[1].firstRow, 24);
    EXPECT_EQ(paired.pages[0].columns[2].lastRow, 60);
}

TEST(DiagramLayout, A720OfPlainBobMinorRunsOverPagesWithItsCallsAtTheirLeadEnds) {
    std::string error;
    // Resolves only Plain Bob on six bells; any other method name or stage fails with a reason,
    // which makes the touch file's reading depend on that one method.
    const auto importer = [](const std::string& name, int stage,
                             std::string& why) -> std::optional<touch::MethodCalls> {
        if (name != "Plain Bob" || stage != 6) {
            why = "not in the test";
            return std::nullopt;
        }
        return Method("Plain Bob Minor", "Plain Bob");
    };
    // VANTREL_TOUCHES is a build-time macro naming the directory of sample touches.
    const auto touch =
        touch::ReadTouchFile(VANTREL_TOUCHES "/plain-bob-minor-720.touch", importer, error);
    ASSERT_TRUE(touch) << error;
    touch::TextError at;
    // On failure RingTouch reports where the error lies through `at`.
    const auto rung = touch::RingTouch(*touch, at);
    ASSERT_TRUE(rung);
    // The method pointer is null when the touch file names no method.
    const auto found = TouchSource(*rung, touch->method ? &*touch->method : nullptr, error);
    ASSERT_TRUE(found) << error;
    const DiagramSource& source = *found;
    EXPECT_EQ(source.title, "720 Plain Bob Minor");
    const Layout layout = LayoutDiagram(source, {});
    ASSERT_EQ(layout.error, "");
    // 60 leads and the call sketches: 61 columns of 13 rows, 36 a page at 9.27 points.
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.cell, 9.27);
    EXPECT_EQ(layout.columnsPerSet, 6);
    EXPECT_EQ(layout.setsPerPage, 6);
    // The two pages hold the 60 leads as columns; the call sketches are not counted among them.
    EXPECT_EQ(layout.pages[0].columns.size() + layout.pages[1].columns.size(), 60u);
    for (std::size_t k = 0; k < layout.pages.size(); ++k) {
        EXPECT_TRUE(FindText(layout.pages[k], "720 Plain Bob Minor"));
        EXPECT_TRUE(FindText(layout.pages[k], "Page " + std::to_string(k + 1) + " of 2"));
    }

    // Each part: bobs at leads 3, 5, 11, 13, singles at 8 and 18; marked beside the lead head
    // the call makes, at the foot of its column.
    std::vector<std::string> expected;
    // Each part starts 20 leads after the last, so part 20 gives leads 23, 25, 28, 31, 33 and 38;
    // each mark is the call's symbol followed by its lead number.
    for (const int part : {0, 20, 40})
        for (const auto& [symbol, lead] : std::vector<std::pair<std::string, int>>{
                 {"\u2013", 3}, {"\u2013", 5}, {"s", 8}, {"\u2013", 11}, {"\u2013", 13}, {"s", 18}})
            expected.push_back(symbol + std::to_string(part + lead));
    std::vector<std::string> marked;
    for (const Page& page : layout.pages)
        for (const Column& column : page.columns)
            for (const Text& text : page.texts) {
                // A mark counts as beside a column when it lies within one cell to the right of
                // its cells.
                const bool beside = text.at.x > column.cells.x + column.cells.width &&
                                    text.at.x < column.cells.x + column.cells.width + layout.cell;
                // At the foot means level with the centre of the column's last row, within 0.01
                // points.
                const bool atFoot = std::fabs(text.at.y - (column.cells.y + column.cells.height -
                                                           layout.cell / 2)) < 0.01;
                if (text.font == Font::Label && beside && atFoot) {
                    marked.push_back(text.text);
                    // The marked row is a lead head, since it is the last row of the column and
                    // columns end every 12 rows.
                    EXPECT_EQ(column.lastRow % 12, 0);
                }
            }
    // The marks are gathered page by page and column by column, so their order must follow the
    // touch.
    EXPECT_EQ(marked, expected);
}

TEST(DiagramLayout, StylesDrawBandsLinesOrNumbersAlone) {
    const DiagramSource source = PlainCourse("Plain Bob Minor", "Plain Bob");
    for (const Style style : {Style::Lines, Style::Numbers, Style::Grid}) {
        SCOPED_TRACE(std::string(StyleWord(style)));
        DiagramOptions options;
        options.style = style;
        options.notation = NotationAt::None;
        const Page page = LayoutDiagram(source, options).pages.at(0);
        // Bell lines are told from rules, which have two points, by having more than two.
        const auto bellLines = std::count_if(page.lines.begin(), page.lines.end(),
                                             [](const Line& l) { return l.points.size() > 2; });
        EXPECT_EQ(bellLines > 0, style == Style::Lines);
        // Numbers are masked only where lines run over them.
        EXPECT_EQ(page.masks.empty(), style != Style::Lines);
        EXPECT_EQ(page.bands.empty(), style != Style::Grid);
        EXPECT_EQ(page.circles.size(), 5u); // place bells in every style
        // With the notation set to None no right-aligned text is left on the page in any style.
        EXPECT_EQ(std::count_if(page.texts.begin(), page.texts.end(),
                                [](const Text& t) { return t.align == Align::Right; }),
                  0);
    }
}

TEST(DiagramOptions, WordsOfTheCommandLine) {
    EXPECT_EQ(ReadStyle("grid"), Style::Grid);
    // The words are case-sensitive: a capital letter is not read.
    EXPECT_FALSE(ReadStyle("Grid"));
    EXPECT_EQ(ReadPaper("letter"), Paper::Letter);
    EXPECT_EQ(ReadNotationAt("none"), NotationAt::None);
    EXPECT_EQ(ReadRuleOff("3,6"), (RuleOff{3, 6}));
    // A single number stands for both halves of the pair.
    EXPECT_EQ(ReadRuleOff("12"), (RuleOff{12, 12}));
    // Empty text, a zero in either half, a missing half and text other than digits are all
    // refused.
    for (const char* bad : {"", "0,4", "4,", ",4", "4,0", "a"})
        EXPECT_FALSE(ReadRuleOff(bad)) << bad;
}

} // namespace
} // namespace diagrams
