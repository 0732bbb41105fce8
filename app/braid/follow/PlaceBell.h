#pragma once

// Place bells: a working bell is named by the position it starts a lead in; a hunt bell, which
// starts every lead in the same place, is named as the hunt bell.

#include <string>

// A position counted from 1 as ringers name it: 1 → "1sts", 2 → "2nds", 3 → "3rds",
// 4 → "4ths", 11 → "11ths", 12 → "12ths", 13 → "13ths", 21 → "21sts", 22 → "22nds".
std::string OrdinalPlace(int position);

// What a bell does over a lead: it works (starting each lead in another place) or it hunts.
enum class LeadWork { Works, Hunts };

// The place-bell field's text for `bell` starting its lead at `position`, both counted from 0.
// A working bell in 1st place leads; a hunt bell is the hunt bell wherever it starts:
//   (4, 2, Works) → "Bell 5: 3rds place bell"
//   (2, 0, Works) → "Bell 3: leads"
//   (0, 0, Hunts) → "Bell 1: hunt bell"
std::string PlaceBellText(int bell, int position, LeadWork work);
