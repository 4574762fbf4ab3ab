// The one error box: every error that ends an event handler, and the masked fields' input
// error, is shown here.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace runtime
{
class Exception;
}

// A modal box owned by owner (may be null) with the critical icon, one OK button, the
// application's title as caption and the error's message, closed with a "." where it lacks one.
// Any held mouse button is released first, so a step button held down stops repeating and one
// error gives one box.
void showErrorBox(QWidget *owner, const runtime::Exception &error);

// The program file's name without its folder, cut at its first ".", every character after the
// first in lower case: "/opt/GEMWRIGHT.EXE" gives "Gemwright".
QString applicationTitle();
QString applicationTitleFor(const QString &filePath);

// Replaces the box with a recorder in tests; an empty hook restores the real box.
using ErrorBoxHook =
    std::function<void(QWidget *owner, const QString &caption, const QString &text)>;
void setErrorBoxHookForTesting(ErrorBoxHook hook);
