// The beep of the input fields and its test hook.
#include "ui/beep.h"

#include <QApplication>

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
    QApplication::beep();
}

void setBeepHookForTesting(BeepHook hook)
{
    beepHook() = std::move(hook);
}

} // namespace ui
