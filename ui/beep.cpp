// The beep of the input fields and its test hook.
#include "ui/beep.h"

#include <QApplication>

#ifdef __EMSCRIPTEN__
#include "ui/web_page.h"
#endif

#include <utility>

namespace ui
{

namespace
{
BeepHook &beepHook()
{
    static BeepHook hook;
    return hook;
}
} // namespace

void beep()
{
    if (beepHook()) {
        beepHook()();
        return;
    }
#ifdef __EMSCRIPTEN__
    // Qt sounds no beep in a browser.
    webBeep();
#else
    QApplication::beep();
#endif
}

void setBeepHookForTesting(BeepHook hook)
{
    beepHook() = std::move(hook);
}

} // namespace ui
