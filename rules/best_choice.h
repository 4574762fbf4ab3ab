// The best choice of the last recalculation in one line, for a face that shows it apart from
// the report (a phone's summary above the figures).
#pragma once

#include "core/calculation_state.h"

#include <string>

namespace rules
{

// "Ring 1: Dexterity, Ring 2: CC, Amulet: Dexterity": each item by its group's caption and each
// roll by its box's caption; "no socket" for an item that keeps every roll, "no usable choice"
// when the search found none.
std::string bestChoiceLine(const core::CalculationState &results);

} // namespace rules
