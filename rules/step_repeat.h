// How a held step button repeats: one step on the press, the next after a first wait, then one
// after each shorter wait until it is let go, as the desktop's spin buttons repeat.
#pragma once

namespace rules
{

inline constexpr int kStepRepeatDelayMs = 300;
inline constexpr int kStepRepeatIntervalMs = 100;

} // namespace rules
