// The one beep of the input fields, with a hook so tests can count what they cannot hear.
#pragma once

#include <functional>

namespace ui
{

// The system's default beep for a refused key or a failed check, or the test hook when set.
void beep();

// An empty hook restores the real beep.
using BeepHook = std::function<void()>;
void setBeepHookForTesting(BeepHook hook);

} // namespace ui
