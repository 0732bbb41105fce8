#pragma once

// Standard place notation, as ringers write it, turned into a Zelq method for one stage.
//
// Two forms are read:
// - the Central Council form: `-` or `x` for the cross, `.` between changes that are not
//   crosses, and at most one `,` splitting the notation into two halves, each a palindrome
//   about its last change; without a comma the notation is written out in full;
// - the older form, recognised by `&` or `+`: `&` starts a block that is mirrored about its
//   last change, `+` one that is written as it stands (`&-36-14-12-36-14-56,+12`).
// External places may be written or left out. A mirrored half becomes a mirror block, and the
// header accepts exactly the stage given:
//
//   ZelqFromNotation("-36-14-12-36-14-56,12", 6, "Cambridge Surprise Minor", error) →
//     @("Cambridge Surprise Minor", 6, 6, 0)
//     { Cambridge Surprise Minor on 6 bells, from the place notation -36-14-12-36-14-56,12 }
//     \( 'x36x14x12x36x14x' ) '56' /
//     '12'
//     .
//   ZelqFromNotation("-37", 6, "", error) → nullopt, "position 3: place 7 is above the stage (6)"

#include "common/Bells.h"

#include <optional>
#include <string>
#include <string_view>

namespace notation {

inline constexpr int kMinConvertStage = 2;                      // fewer bells make no change
inline constexpr int kMaxConvertStage = bells::kMaxSymbolStage; // the bell symbols end at Z

// The method text, or nullopt with "position P: FAULT" in `error` (P counts characters of
// `notation` from 1). An empty `name` names the method after its notation.
std::optional<std::string> ZelqFromNotation(std::string_view notation, int stage,
                                            std::string_view name, std::string& error);

} // namespace notation
