#pragma once

// The bells a learner follows: four slots, each empty or holding a bell counted from 0. A bell
// keeps its slot, and so its colour, while others are followed and dropped.
//
//   CFollowSet set;
//   set.Click(4, false);        // bell 5 alone, in slot 1
//   set.Click(1, true);         // Ctrl: bell 2 as well, in slot 2
//   set.Text();                 // "5,2"
//   set.Click(4, false);        // a followed bell clicked stops being followed: "0,2"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFollowSet {
public:
    static constexpr int kSlots = 4;       // bells followed at most
    static constexpr int kNone = -1;       // an empty slot, or no bell
    static constexpr int kMaxBell = 99999; // highest bell a setting may name, counted from 0

    // A click on `bell`: a followed bell stops being followed; any other is followed alone, or
    // with `further` (Ctrl) beside the others while a slot is free. False when nothing changed.
    bool Click(int bell, bool further);
    bool Add(int bell);        // into the lowest empty slot; false if followed already or all full
    bool Remove(int bell);     // empties its slot; false if it was not followed
    void Clear();              // follows nothing
    bool KeepBelow(int stage); // drops the bells a stage of `stage` does not have; true if any

    bool Has(int bell) const { return SlotOf(bell) != kNone; }
    int SlotOf(int bell) const;                      // 0 … 3, or kNone when not followed
    int At(int slot) const { return m_slots[slot]; } // the bell in `slot`, or kNone
    int First() const;                               // the bell of the lowest filled slot
    bool Empty() const { return First() == kNone; }
    std::vector<int> Bells() const; // the followed bells in slot order

    // The "Follow" setting: bells counted from 1 slot by slot, 0 for an empty slot, the empty
    // slots at the end left off. {4, kNone, 1} → "5,0,2"; nothing followed → "".
    std::string Text() const;
    // The reverse. An item that is no whole number from 1 to kMaxBell + 1, or a bell named
    // before, leaves its slot empty; items past the fourth are ignored: "5,x,2,5,7" → "5,0,2".
    static CFollowSet FromText(std::string_view text);

    bool operator==(const CFollowSet&) const = default;

private:
    std::array<int, kSlots> m_slots{kNone, kNone, kNone, kNone}; // bell per slot, from 0
};

// The followed bells' colours unless the settings say otherwise, 0x00BBGGRR: plum, white, brown
// and grey. The working bells' spectrum is bright and saturated from blue to red; these are dark,
// colourless or purple, hues it never takes, so a followed band stands out from every neighbour.
inline constexpr std::array<std::uint32_t, CFollowSet::kSlots> kFollowPalette{
    0x00800080, 0x00FFFFFF, 0x0013458B, 0x00808080};

// The setting that holds a slot's colour: 0 → "Follow Colour 1".
std::string FollowColourSetting(int slot);
