#include "notation/PlaceNotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* text;         // place notation as the interpreter wrote it
    std::vector<int> changes; // the change list
    bool ok = true;           // Parse's result
};

// clang-format off
const ParseCase kParseCases[] = {
    // The format's worked examples.
    {"",                 {-2}},
    {"x",                {0, -1, -2}},
    {"12",               {1, 2, -2}},
    {"12.",              {1, 2, -1, -2}},
    {"x14x14",           {0, -1, 1, 4, -1, 0, -1, 1, 4, -2}},
    {"14.36",            {1, 4, -1, 3, 6, -2}},
    {"x.x",              {0, -1, 0, -1, -2}},
    {"{1}{36}",          {1, 36, -1, -2}},
    {"3E.T",             {3, 11, -1, 12, -2}},
    // A full stop closes only an open change.
    {".",                {-2}},
    {"x.",               {0, -1, -2}},
    {"..12..",           {1, 2, -1, -2}},
    // Blanks and other characters neither append nor end a change.
    {"1 2\n",            {1, 2, -2}},
    {"et",               {-2}},
    {"ET",               {11, 12, -2}},
    {"1-2X3",            {1, 2, 3, -2}},
    {"IOZ",              {33, -2}},
    // Brace groups read as atoi does.
    {"{ 12}",            {12, -1, -2}},
    {"{+5}",             {5, -1, -2}},
    {"{}",               {0, -1, -2}},
    {"{7ab}x",           {7, -1, 0, -1, -2}},
    {"{-3}",             {-3, -1, -2}},
    {"{99999999999}",    {2147483647, -1, -2}},
    {"{34}.{35}",        {34, -1, 35, -1, -2}},
    {"1{2{3}4",          {1, 2, 4, -2}},
    // A closing brace that closes nothing still ends the text with -1.
    {"x}",               {0, -1, -1, -2}},
    // A brace group that never closes: its number, then the end of the list.
    {"{12",              {12, -2},            false},
    {"x1{3",             {0, -1, 1, 3, -2},   false},
};
// clang-format on

class ParseNotation : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNotation, buildsTheChangeList) {
    CPlaceNotation notation;
    notation.Append({1, 2, 3}); // a previous method's list is replaced
    notation.m_zelq.m_strNotation = GetParam().text;
    EXPECT_EQ(notation.Parse(), GetParam().ok);
    EXPECT_EQ(notation.m_changes, GetParam().changes);
    EXPECT_EQ(notation.m_nEntries, static_cast<int>(notation.m_changes.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseNotation, ::testing::ValuesIn(kParseCases));

TEST(PlaceNotation, startsEmpty) {
    CPlaceNotation notation;
    EXPECT_TRUE(notation.m_changes.empty());
    EXPECT_EQ(notation.m_nEntries, 0);
    EXPECT_EQ(notation.m_nStage, 0);
    EXPECT_EQ(notation.m_strBells, "1234567890ETABCDFGHJKLMNPQRSUVWYZ");
}

TEST(PlaceNotation, appendCountsEveryValue) {
    CPlaceNotation notation;
    notation.Append({4});
    notation.Append({CPlaceNotation::kCross, CPlaceNotation::kEndOfChange});
    EXPECT_EQ(notation.m_changes, (std::vector<int>{4, 0, -1}));
    EXPECT_EQ(notation.m_nEntries, 3);
}

TEST(PlaceNotation, builtInNoneIsOneFullCross) {
    CPlaceNotation notation;
    notation.m_nStage = 17;
    notation.m_zelq.m_strNotation = "x16";
    notation.Parse();
    EXPECT_EQ(notation.Load("None", 5), 1);
    EXPECT_EQ(notation.m_changes, std::vector<int>{-2});
    EXPECT_EQ(notation.m_nEntries, 1);
    EXPECT_EQ(notation.m_nStage, 17);
    EXPECT_EQ(notation.m_zelq.m_strSource, "@(\"None\",2,~,1).");
    EXPECT_EQ(notation.m_zelq.m_strSource.size(), 16u);
    EXPECT_EQ(notation.m_zelq.m_strText, notation.m_zelq.m_strSource);
    EXPECT_TRUE(notation.m_zelq.m_strNotation.empty());
}

} // namespace
