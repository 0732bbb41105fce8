// Type-ahead over the whole methods library: words in any order, each the start of a title
// word, case and accents aside, with the stage and class filters.

#include "library/LibrarySearch.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

namespace {

using library::LibraryMethod;
using library::LibrarySearch;
using library::Query;

// The library of the tsv, classified from the titles as the Council's file would have it.
const LibrarySearch& Library() {
    static const LibrarySearch search = [] {
        std::vector<LibraryMethod> methods;
        for (const fixture::TsvMethod& row : fixture::ReadTsv(fixture::kTsv)) {
            LibraryMethod method;
            method.title = QString::fromStdString(row.title);
            method.stage = row.stage;
            method.classification = QString::fromStdString(
                fixture::ClassOf(row.title, method.little, method.differential));
            method.leadLength = row.leadLength;
            method.leadHead = QString::fromStdString(row.leadHead);
            method.notation = QString::fromStdString(row.notation);
            methods.push_back(method);
        }
        return LibrarySearch(std::move(methods));
    }();
    return search;
}

std::vector<std::string> Titles(const Query& query, std::size_t limit = SIZE_MAX) {
    std::vector<std::string> titles;
    for (const int index : Library().Find(query, limit))
        titles.push_back(Library().Methods()[index].title.toStdString());
    return titles;
}

struct Typed {
    const char* text;  // what is typed
    const char* first; // the first result
};

// The plain name comes first: the shortest title that matches.
const Typed kTyped[] = {
    {"camb s maj", "Cambridge Surprise Major"},
    {"maj camb s", "Cambridge Surprise Major"},
    {"CAMB SURPRISE MAJOR", "Cambridge Surprise Major"},
    {"  camb   s   maj  ", "Cambridge Surprise Major"},
    {"cambridge surprise minor", "Cambridge Surprise Minor"},
    {"plain bob maj", "Plain Bob Major"},
    {"grandsire doubles", "Grandsire Doubles"},
    {"degu", "Degüello Minimus"},     // no accent typed, one in the title
    {"DEGÜELLO", "Degüello Minimus"}, // the accent typed, in upper case
    {"prevy treble", "Prévy Treble Place Minimus"},
    {"st clements college", "St Clement's College Bob Major"}, // the apostrophe dropped
    {"st clement's college", "St Clement's College Bob Major"},
};

TEST(LibrarySearch, typedWordsFindTheMethod) {
    for (const Typed& typed : kTyped) {
        const auto titles = Titles({QString::fromUtf8(typed.text)}, 1);
        ASSERT_FALSE(titles.empty()) << typed.text;
        EXPECT_EQ(titles[0], typed.first) << typed.text;
    }
}

TEST(LibrarySearch, everyWordMustStartATitleWord) {
    for (const auto& title : Titles({QStringLiteral("camb s maj")})) {
        const std::string folded = library::FoldTitle(QString::fromStdString(title));
        EXPECT_NE(folded.find(" camb"), std::string::npos) << title;
        EXPECT_NE(folded.find(" maj"), std::string::npos) << title;
    }
    EXPECT_TRUE(Titles({QStringLiteral("mbridge surprise major")}).empty()); // inside a word
    EXPECT_TRUE(Titles({QStringLiteral("cambridge xyzzy")}).empty());
    EXPECT_EQ(Titles({QString()}).size(), Library().Methods().size()); // nothing typed: all
}

// A name of many titles leads, and within one name the shortest title: Cambridge's family
// before Camborne's one method, Cambridge Surprise Major before Cambridge Blue Surprise Major.
TEST(LibrarySearch, knownNamesAndPlainTitlesComeFirst) {
    const auto titles = Titles({QStringLiteral("camb")});
    const auto at = [&](const char* title) {
        return std::find(titles.begin(), titles.end(), title) - titles.begin();
    };
    ASSERT_LT(at("Cambridge Surprise Major"), std::ssize(titles));
    ASSERT_LT(at("Camborne Surprise Major"), std::ssize(titles));
    EXPECT_LT(at("Cambridge Surprise Major"), at("Camborne Surprise Major"));
    EXPECT_LT(at("Cambridge Surprise Minor"), at("Cambridge Surprise Maximus"));
    EXPECT_EQ(titles[0].rfind("Cambridge ", 0), 0u) << titles[0];
}

TEST(LibrarySearch, stageFilterKeepsOnlyThatStage) {
    const auto found = Library().Find({QStringLiteral("cambridge surprise"), 10});
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(Library().Methods()[found[0]].title, QStringLiteral("Cambridge Surprise Royal"));
    for (const int index : found)
        EXPECT_EQ(Library().Methods()[index].stage, 10);
}

TEST(LibrarySearch, classFilterKeepsOnlyThatClass) {
    const auto delight =
        Library().Find({QStringLiteral("cambridge"), 0, QStringLiteral("Delight")});
    ASSERT_FALSE(delight.empty());
    for (const int index : delight)
        EXPECT_EQ(Library().Methods()[index].classification, QStringLiteral("Delight"));
    // The empty class is the principles: Grandsire and Stedman, no "Bob" among them.
    const auto principles = Library().Find({QStringLiteral("grandsire"), 7, QString()});
    ASSERT_FALSE(principles.empty());
    EXPECT_EQ(Library().Methods()[principles[0]].title, QStringLiteral("Grandsire Triples"));
    for (const int index : principles)
        EXPECT_TRUE(Library().Methods()[index].classification.isEmpty());
}

TEST(LibrarySearch, findTitleIgnoresCaseAndAccentsButNotWords) {
    const LibraryMethod* method = Library().FindTitle(QStringLiteral("cambridge SURPRISE major"));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->title, QStringLiteral("Cambridge Surprise Major"));
    ASSERT_NE(Library().FindTitle(QStringLiteral("Degüello Minimus")), nullptr);
    EXPECT_NE(Library().FindTitle(QStringLiteral("degüello minimus")), nullptr);
    EXPECT_EQ(Library().FindTitle(QStringLiteral("Cambridge Surprise")), nullptr);
}

TEST(LibrarySearch, filtersOfferWhatTheLibraryHolds) {
    const std::vector<int> stages = Library().Stages();
    EXPECT_EQ(stages.front(), 2);
    EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
    const std::vector<QString> classes = Library().Classes();
    EXPECT_EQ(classes.front(), QString()); // principles first
    EXPECT_NE(std::find(classes.begin(), classes.end(), QStringLiteral("Treble Bob")),
              classes.end());
}

} // namespace
