// The bob and single of each class of method, at two stages, against lead heads worked out by
// hand from the methods library's plain leads.
#include "tests/touch/TouchFixture.h"
#include "touch/Ring.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

using testing::Library;
using testing::LibraryImporter;

// The row after ringing `piece` ("b", "s", "p") once from rounds, or the error.
std::string After(const std::string& title, const std::string& piece, const CallTable& table = {}) {
    const testing::LibraryMethod& method = Library().at(title);
    const std::string text =
        std::to_string(method.stage) + " bells\nimport \"" + title + "\"\nprove " + piece + "\n";
    TextError error;
    const std::optional<Touch> touch = MakeTouch(text, LibraryImporter(table), error);
    if (!touch)
        return error.message;
    Row last = Rounds(method.stage);
    if (!Ring(
            *touch, [&](const Row& row, std::string_view) { last = row; }, error))
        return error.message;
    return RowText(last);
}

TEST(Calls, LibraryLeadsGiveTheLibraryLeadHeads) {
    for (const auto& [title, method] : Library())
        EXPECT_EQ(RowText(LeadHead(method.lead, method.stage)), method.leadHead) << title;
}

struct CallCase {
    const char* title;
    const char* bob;    // lead head after a bobbed lead (a six for Stedman)
    const char* single; // after a singled one
};

TEST(Calls, EachClassAtTwoStages) {
    const CallCase cases[] = {
        // One hunt bell, even stage, 12 lead end: bob 14, single 1234.
        {"Plain Bob Minor", "123564", "132564"},
        {"Plain Bob Major", "12357486", "13257486"},
        {"Cambridge Surprise Minor", "135642", "153642"},
        {"Cambridge Surprise Major", "13578264", "15378264"},
        // 1N lead end: bob 1(N-2), single 1(N-2)(N-1)N.
        {"Kent Treble Bob Minor", "142356", "142365"},
        {"Bristol Surprise Major", "14263578", "14263587"},
        // Odd stages: bob 14N, single 1234N, on five bells 123.
        {"Plain Bob Doubles", "12354", "13245"},
        {"Plain Bob Triples", "1235746", "1325746"},
        // Grandsire: 3rds on the change before the lead end; the single also makes 123.
        {"Grandsire Doubles", "14523", "15423"},
        {"Grandsire Triples", "1752634", "1572634"},
        {"Grandsire Minor", "165243", "156243"},
        {"Grandsire Major", "17528364", "15728364"},
        // Stedman: the call at the end of the first six, change 3 from rounds.
        {"Stedman Triples", "4235167", "4235176"},
        {"Stedman Caters", "423617589", "423617598"},
    };
    for (const CallCase& call : cases) {
        EXPECT_EQ(After(call.title, "b"), call.bob) << call.title;
        EXPECT_EQ(After(call.title, "s"), call.single) << call.title;
    }
}

TEST(Calls, StedmanRingsSixesQuickAndSlowInTurn) {
    // Fourteen sixes are Stedman Triples' plain course; two sixes are one lead.
    EXPECT_EQ(After("Stedman Triples", "2p"), Library().at("Stedman Triples").leadHead);
    EXPECT_EQ(After("Stedman Triples", "14p"), "1234567");
    // The second six's call falls at change 9 of the lead: after p, b the row differs from
    // after p, p only in the bells the bob keeps from dodging behind.
    EXPECT_NE(After("Stedman Triples", "p,b"), After("Stedman Triples", "2p"));
}

TEST(Calls, StedmanDoublesHasASingleAndNoBob) {
    EXPECT_EQ(After("Stedman Doubles", "s"), "12354");
    EXPECT_EQ(After("Stedman Doubles", "b"), "Stedman Doubles has no bob on 5 bells");
}

TEST(Calls, AMethodOfNoClassHasNoCallsUnlessTheTableGivesThem) {
    EXPECT_EQ(After("Erin Triples", "b"), "Erin Triples has no bob on 7 bells");
    const CallTable table = ParseCallTable("# method\tsymbol\tname\tnotation\twhere\n"
                                           "Erin\t-\tBob\t[n-2]\t1\n"
                                           "Erin\ts\tSingle\t[n-2][n-1][n]\t1\n",
                                           "calls.tsv");
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    // Erin's six end is its first change: 7 on Triples, 5 at a bob, 567 at a single.
    EXPECT_EQ(After("Erin Triples", "b", table), "2415367");
    EXPECT_EQ(After("Erin Triples", "s", table), "2415376");
    EXPECT_EQ(After("Erin Caters", "b", table), "241637589");
}

TEST(Calls, TheTableSaysWhichLinesItCannotRead) {
    const CallTable table = ParseCallTable("Erin\t-\tBob\t[n-2]\n"
                                           "Erin\tb\tBob\t[n-2]\tend\n"
                                           "Erin\t-\tBob\t[n-2]\tsoon\n"
                                           "\n# a comment\n"
                                           "Erin\t-\tBob\t[n-2]\tend\n",
                                           "calls.tsv");
    ASSERT_EQ(table.errors.size(), 3U);
    EXPECT_EQ(table.errors[0], "calls.tsv:1: five columns separated by tabs expected");
    EXPECT_EQ(table.errors[1], "calls.tsv:2: the symbol is \"-\" or \"s\"");
    EXPECT_EQ(table.errors[2], "calls.tsv:3: where is \"end\" or changes from 1 such as \"3,9\"");
    ASSERT_EQ(table.entries.size(), 1U);
    EXPECT_EQ(table.entries[0].line, 6);
}

TEST(Calls, BracketExpressionsServeEveryStage) {
    std::string error;
    for (const auto& [stage, expected] :
         std::vector<std::pair<int, std::string>>{{6, "14"}, {8, "16"}, {10, "18"}}) {
        const std::string expanded = ExpandBrackets("1[n-2]", stage, error);
        EXPECT_EQ(error, "");
        std::size_t at = 0;
        EXPECT_EQ(ChangeText(ParseBlock(expanded, stage, false, error, at).at(0)), expected);
    }
    EXPECT_EQ(ExpandBrackets("1'4", 6, error), "");
    EXPECT_EQ(error, "the notation holds a quote or a brace");
}

} // namespace
} // namespace touch
