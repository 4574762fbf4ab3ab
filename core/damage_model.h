// The two figures everything rests on: the DamageScore of one combination and the sheet DPS.
#pragma once

#include "core/input_view.h"
#include "core/options.h"

namespace core
{

// The score with the given rolls taken away: elemental bonus in, attack speed out. Reads every
// figure afresh through the view; throws runtime::EConvertError for a bad CC text.
float ComputeDamageScore(const InputView &inputs, ReplaceOption ring1, ReplaceOption ring2,
                         ReplaceOption amulet);

// The character sheet's damage per second from the current figures: attack speed in, elemental
// bonus out. Throws runtime::EConvertError for a bad CC or APS text, naming CC first.
float ComputeScreenDps(const InputView &inputs);

} // namespace core
