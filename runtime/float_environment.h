// The floating-point unit's settings the hardware extended type relies on, made sure of at
// start-up.
#pragma once

#include <cstdint>

namespace runtime
{

// The x87 control word of the hardware path: 64-bit precision, round to nearest, and every
// exception masked, since the operators find their errors in the results. It is the one a
// process on Linux starts with, but a library loaded into the process may have changed it.
inline constexpr std::uint16_t kExtendedControlWord = 0x037F;

// Sets kExtendedControlWord on the calling thread, the one that calculates, where Extended is
// the x87's own format; elsewhere it does nothing.
void setExtendedFloatEnvironment();

} // namespace runtime
