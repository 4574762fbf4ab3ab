// The crit-chance rolls an item's CC list offers, by position in the list.
#pragma once

#include <array>

namespace core
{

inline constexpr int kCcRollCount = 5;

// Every entry is exact in single precision.
inline constexpr std::array<float, kCcRollCount> RingCcRolls = {4.0F, 4.5F, 5.0F, 5.5F, 6.0F};
inline constexpr std::array<float, kCcRollCount> AmuletCcRolls = {8.0F, 8.5F, 9.0F, 9.5F, 10.0F};

} // namespace core
