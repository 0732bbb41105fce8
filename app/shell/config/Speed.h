#pragma once

// The braid's pace, "Speed" in changes per second, and the speed slider's scale.
//   ReadSpeed: missing → 20; "0" → 0 (unlimited); "40" → 40; "5000" → 1000; "-3" → 20.
//   The slider: position 0 → 1/s, 130 → 20/s, 300 → 1000/s, 301 → unlimited.

#include <QString>

class CRegistry;

inline constexpr int kDefaultSpeed = 20;      // changes per second when "Speed" is missing
inline constexpr int kMaxSpeed = 1000;        // fastest set pace, changes per second
inline constexpr int kSpeedSliderSteps = 300; // positions from 1/s to kMaxSpeed/s
inline constexpr int kUnlimitedSpeedPosition = kSpeedSliderSteps + 1; // the right end

// "Speed" from `config`: 0 is as fast as drawing allows; a missing or negative value gives the
// default, and values above kMaxSpeed read as kMaxSpeed. Nothing is written back.
int ReadSpeed(CRegistry& config);

// The slider's scale is logarithmic, so the slow paces a learner uses get most of its length.
int SpeedAtPosition(int position); // changes per second; 0 at the unlimited position
int SpeedPosition(int speed);      // the position that shows `speed` (0: unlimited)
QString SpeedText(int speed);      // "20/s", or "unlimited" for 0
