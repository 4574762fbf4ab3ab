// How the program and its window tests end: the process ends there and then, without taking
// down the toolkit's connection to the window system.
#pragma once

namespace ui
{

// Ends the process with `status` once nothing is left to do: what was written to the standard
// streams is flushed, a sanitized build runs its leak check first, and nothing of the toolkit is
// torn down. Qt 6.4's Wayland client can deadlock while it takes its connection down: a read of
// the display that its main thread prepared for the event thread is left neither read nor
// cancelled when that thread is told to quit first, and the thread that reads the frame
// callbacks then waits for it for ever. The program saves nothing and holds nothing another
// process waits for, so ending here loses nothing (docs/testing.md has the evidence).
[[noreturn]] void endProgram(int status);

} // namespace ui
