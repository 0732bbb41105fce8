/*
 * Keeps up to four followed bells in fixed slots and turns them to and from the "Follow" setting
 * text. Add fills the lowest empty slot and Remove empties one in place, so the other bells never
 * change slot. Text writes slot by slot and FromText reads the same layout back, slot for slot.
 */
#include "braid/follow/FollowSet.h"

#include <charconv>

bool CFollowSet::Click(int bell, bool further) {
    // Removing comes first, so a followed bell is unfollowed even with `further`.
    if (Remove(bell))
        return true;
    // After Clear every slot is empty, so Add can fail only for a negative bell. With `further`
    // and all four slots full, Add fails and nothing changes.
    if (!further)
        Clear();
    return Add(bell);
}

bool CFollowSet::Add(int bell) {
    // kNone is negative and so refused here. Refusing a bell already followed keeps each bell in
    // at most one slot.
    if (bell < 0 || Has(bell))
        return false;
    for (int& slot : m_slots) {
        if (slot == kNone) {
            slot = bell;
            return true;
        }
    }
    return false;
}

bool CFollowSet::Remove(int bell) {
    const int slot = SlotOf(bell);
    if (slot == kNone)
        return false;
    m_slots[slot] = kNone;
    return true;
}

void CFollowSet::Clear() {
    m_slots.fill(kNone);
}

bool CFollowSet::KeepBelow(int stage) {
    bool dropped = false;
    for (int& slot : m_slots) {
        // Bells count from 0, so on a stage of 6 bells 6 and up are dropped. The other bells keep
        // their slots.
        if (slot != kNone && slot >= stage) {
            slot = kNone;
            dropped = true;
        }
    }
    return dropped;
}

int CFollowSet::SlotOf(int bell) const {
    // Without this, looking up kNone would find the first empty slot.
    if (bell == kNone)
        return kNone;
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_slots[slot] == bell)
            return slot;
    return kNone;
}

int CFollowSet::First() const {
    for (int bell : m_slots)
        if (bell != kNone)
            return bell;
    return kNone;
}

std::vector<int> CFollowSet::Bells() const {
    std::vector<int> bells;
    for (int bell : m_slots)
        if (bell != kNone)
            bells.push_back(bell);
    return bells;
}

std::string CFollowSet::Text() const {
    int used = kSlots;
    // Only trailing empty slots are cut: {kNone, 4} gives "0,5", and all empty gives "".
    while (used > 0 && m_slots[used - 1] == kNone)
        --used;
    std::string text;
    for (int slot = 0; slot < used; ++slot) {
        if (slot > 0)
            text += ',';
        text += std::to_string(m_slots[slot] + 1); // an empty slot writes 0
    }
    return text;
}

CFollowSet CFollowSet::FromText(std::string_view text) {
    CFollowSet set;
    int slot = 0;
    // The slot moves on for every item, even a rejected one. So "0,2" leaves slot 0 empty and puts
    // bell 1 in slot 1, just as Text wrote it.
    while (slot < kSlots && !text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        int number = 0;
        const auto [end, problem] = std::from_chars(item.data(), item.data() + item.size(), number);
        // from_chars reports overflow as an error, and `end` catches trailing text. So "7x" or a
        // huge number leaves the slot empty.
        const bool whole = problem == std::errc() && end == item.data() + item.size();
        if (whole && number >= 1 && number <= kMaxBell + 1 && !set.Has(number - 1))
            set.m_slots[slot] = number - 1;
        ++slot;
    }
    return set;
}

std::string FollowColourSetting(int slot) {
    return "Follow Colour " + std::to_string(slot + 1);
}
