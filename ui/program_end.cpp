// Ending the process without the toolkit's teardown.
#include "ui/program_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define GEMWRIGHT_LEAK_CHECK_AT_END 1
#endif

namespace ui
{

void endProgram(int status)
{
    std::fflush(nullptr);
#ifdef GEMWRIGHT_LEAK_CHECK_AT_END
    // _Exit skips the check the sanitizer runs at exit; whatever the application object still
    // holds is reachable here, so only what was really lost is reported.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

} // namespace ui
