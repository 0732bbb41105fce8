/*
 * Tests the follow set, which keeps up to four slots of followed bells. It checks how the set
 * stores them in the "Follow" setting's text: numbers counted from one, separated by commas, with
 * 0 for an empty slot and no empty slots written at the end. Plain clicks follow a bell alone, and
 * Ctrl clicks add a bell or remove a followed one. Reading the text back turns anything that
 * cannot be a bell into an empty slot. The file also checks the slot colour settings and palette,
 * and the place-bell names that PlaceBell builds from positions counted from one.
 */
#include "braid/follow/FollowSet.h"
#include "braid/follow/PlaceBell.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

// --- Clicks ---------------------------------------------------------------------------------

struct Click {
    // Counted from 0 while the text counts from 1, so bell 4 reads as "5".
    int bell;     // from 0
    // With Ctrl a click adds the bell to the first free slot, or frees the slot of a bell already
    // followed. Without Ctrl a new bell replaces every slot, but a followed bell is only taken
    // out.
    bool further; // Ctrl held
};

// One scenario: a readable label, the clicks in order, and the setting's text expected after them.
struct ClickCase {
    const char* what;
    std::vector<Click> clicks;
    std::string text; // "Follow" afterwards
};

class Clicks : public testing::TestWithParam<ClickCase> {};

// Each case starts from an empty set and plays its clicks in order, so a case depends only on its
// own clicks.
TEST_P(Clicks, leaveTheSlotsAsTheSettingSays) {
    CFollowSet set;
    for (const Click& click : GetParam().clicks)
        set.Click(click.bell, click.further);
    EXPECT_EQ(set.Text(), GetParam().text);
}

// Traced: 4 fills slot 0 ("5"), Ctrl 1 fills slot 1 ("5,2"), Ctrl 4 frees slot 0 ("0,2"), and Ctrl
// 7 takes the freed slot 0 ("8,2"). Leading empty slots are written as 0, but trailing ones are
// dropped ("5", not "5,0").
INSTANTIATE_TEST_SUITE_P(
    FollowSet, Clicks,
    testing::ValuesIn(std::vector<ClickCase>{
        {"a click follows one bell", {{4, false}}, "5"},
        {"a second click follows the other alone", {{4, false}, {1, false}}, "2"},
        {"Ctrl follows a further bell", {{4, false}, {1, true}}, "5,2"},
        {"a followed bell clicked stops", {{4, false}, {1, true}, {4, false}}, "0,2"},
        {"with Ctrl too", {{4, false}, {1, true}, {1, true}}, "5"},
        {"the freed slot is filled first", {{4, false}, {1, true}, {4, true}, {7, true}}, "8,2"},
        {"a fifth bell finds no slot",
         {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}},
         "1,2,3,4"},
        {"the last bell unfollowed leaves nothing", {{2, false}, {2, false}}, ""},
    }),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores, so each other character
        // becomes '_'. The cast to unsigned char keeps std::isalnum defined for negative char
        // values.
        std::string name = test.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Removing bell 6 from slot 0 does not move bell 2 down: it stays in slot 1, while First reports
// the bell of the lowest filled slot.
TEST(FollowSet, slotsKeepTheirBellsAndTheFirstIsTheLowestFilled) {
    CFollowSet set;
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set.First(), CFollowSet::kNone);
    set.Click(6, false);
    set.Click(2, true);
    set.Click(6, true);
    EXPECT_EQ(set.SlotOf(2), 1);
    EXPECT_EQ(set.First(), 2);
    EXPECT_EQ(set.Bells(), std::vector<int>{2});
}

// KeepBelow(n) empties each slot whose bell, counted from 0, is n or more, and returns whether it
// emptied any. In "2,7,6" only 7 (index 6) fails for n = 6, so "2,0,6" results. A second call
// changes nothing and returns false, and n = 0 empties every slot.
TEST(FollowSet, keepBelowDropsTheBellsAStageLacks) {
    CFollowSet set = CFollowSet::FromText("2,7,6");
    EXPECT_TRUE(set.KeepBelow(6));
    EXPECT_EQ(set.Text(), "2,0,6");
    EXPECT_FALSE(set.KeepBelow(6));
    EXPECT_TRUE(set.KeepBelow(0));
    EXPECT_TRUE(set.Empty());
}

// --- The setting's text ---------------------------------------------------------------------

struct TextCase {
    std::string stored;   // "Follow" as found
    std::string readBack; // as written again after reading
};

class SettingText : public testing::TestWithParam<TextCase> {};

// Reading then writing again shows what the reader kept and in which slot.
TEST_P(SettingText, readsWhatItCanAndDropsTheRest) {
    EXPECT_EQ(CFollowSet::FromText(GetParam().stored).Text(), GetParam().readBack);
}

// Spaces are trimmed and empty fields become empty slots. Words, negatives, repeats and numbers
// past int each become 0. Values up to 100000 are kept, 100001 is not, and fields after the fourth
// are ignored. All-zero text writes back as "".
INSTANTIATE_TEST_SUITE_P(FollowSet, SettingText,
                         testing::ValuesIn(std::vector<TextCase>{
                             {"", ""},
                             {"5", "5"},
                             {"5,0,2", "5,0,2"},
                             {" 5 , 2 ", "5,2"},
                             {"5,x,2,5,7", "5,0,2"}, // nonsense, a repeat, past the fourth
                             {"0,0", ""},
                             {"-3,2", "0,2"},
                             {"99999999999,2", "0,2"}, // past int: not a bell
                             {"100000,2", "100000,2"},
                             {"100001,2", "0,2"},
                             {",,,3", "0,0,0,3"},
                         }));

// Setting names count slots from 1 while the argument counts from 0. Every pair of palette entries
// is compared, so no two slots share a colour.
TEST(FollowSet, coloursComeFromFourSettingsAndAFixedPalette) {
    EXPECT_EQ(FollowColourSetting(0), "Follow Colour 1");
    EXPECT_EQ(FollowColourSetting(3), "Follow Colour 4");
    // Four colours, one for each slot, that tell the followed bells apart.
    for (std::size_t i = 0; i < kFollowPalette.size(); ++i)
        for (std::size_t j = i + 1; j < kFollowPalette.size(); ++j)
            EXPECT_NE(kFollowPalette[i], kFollowPalette[j]);
}

// --- Place-bell names -----------------------------------------------------------------------

struct OrdinalCase {
    // Place counted from 1.
    int position;
    const char* name;
};

class Ordinals : public testing::TestWithParam<OrdinalCase> {};

TEST_P(Ordinals, nameThePlaceAsRingersDo) {
    EXPECT_EQ(OrdinalPlace(GetParam().position), GetParam().name);
}

// Suffixes follow the last digit, except that numbers ending in 11, 12 or 13 take "ths": 12 gives
// "12ths" and 112 gives "112ths", but 122 gives "122nds".
INSTANTIATE_TEST_SUITE_P(PlaceBell, Ordinals,
                         testing::ValuesIn(std::vector<OrdinalCase>{
                             {1, "1sts"},
                             {2, "2nds"},
                             {3, "3rds"},
                             {4, "4ths"},
                             {9, "9ths"},
                             {10, "10ths"},
                             {11, "11ths"},
                             {12, "12ths"},
                             {13, "13ths"},
                             {16, "16ths"},
                             {21, "21sts"},
                             {22, "22nds"},
                             {23, "23rds"},
                             {111, "111ths"},
                             {112, "112ths"},
                             {122, "122nds"},
                         }));

// Both arguments count from 0 and the text counts from 1, so (4, 2) gives bell 5 in 3rds place.
TEST(PlaceBell, fieldTextCountsBellAndPositionFromOne) {
    EXPECT_EQ(PlaceBellText(4, 2, LeadWork::Works), "Bell 5: 3rds place bell");
    EXPECT_EQ(PlaceBellText(11, 11, LeadWork::Works), "Bell 12: 12ths place bell");
    // A working bell in 1st place leads; a hunt bell is the hunt bell wherever it starts.
    EXPECT_EQ(PlaceBellText(2, 0, LeadWork::Works), "Bell 3: leads");
    EXPECT_EQ(PlaceBellText(0, 0, LeadWork::Hunts), "Bell 1: hunt bell");
    // A hunt bell's text ignores its starting position: bell 2 starting in 2nds is still "hunt
    // bell".
    EXPECT_EQ(PlaceBellText(1, 1, LeadWork::Hunts), "Bell 2: hunt bell");
}

} // namespace
