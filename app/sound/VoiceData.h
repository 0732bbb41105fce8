#pragma once

// eSpeak NG's data files looked over before the synthesiser reads them. The synthesiser trusts
// its data: a FIFO among them blocks it for ever, and a table cut short or overwritten sends it
// reading past its ends. What can be checked from outside is checked here, by the one opener's
// rules: only regular files (no FIFO, device or socket anywhere in the folder), each of the
// phoneme tables of a sane size, and the tables' own counts and lengths fitting their files.
// What no check can see (damage inside the phoneme programs) is left to the synthesis' own
// process, which may die alone (sound/Speech.cpp).

#include <string>

namespace sound {

// Why the synthesiser's data in `folder` may not be handed to it, or "" when it may:
//   "phontab is damaged (its tables run past its 100 bytes)"
//   "phondata is not a regular file"
std::string WhyNotVoiceData(const std::string& folder);

} // namespace sound
