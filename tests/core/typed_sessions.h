// A seeded series of sessions of typing into the whole window through its rules, key by key, for
// recalculation_dump: every write the window gets, so two builds compare byte for byte.
#pragma once

#include <cstdint>

namespace testing_support
{

// Writes `count` sessions to standard output, each line starting with "typed".
void writeTypedSessions(int count, std::uint64_t seed);

} // namespace testing_support
