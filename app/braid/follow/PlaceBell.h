#pragma once

// Place bells: a working bell is named by the position it starts a lead in.

#include <string>

// A position counted from 1 as ringers name it: 1 → "1sts", 2 → "2nds", 3 → "3rds",
// 4 → "4ths", 11 → "11ths", 12 → "12ths", 13 → "13ths", 21 → "21sts", 22 → "22nds".
std::string OrdinalPlace(int position);

// The place-bell field's text for `bell` starting its lead at `position`, both counted from 0:
// (4, 2) → "Bell 5: 3rds place bell".
std::string PlaceBellText(int bell, int position);
