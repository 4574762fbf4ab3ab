// The one error box, which shows every error the window's model reports: the errors that end an
// event handler and the masked fields' input error. The model keeps the errors waiting behind an
// open box; this only shows one.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// A modal box owned by owner (may be null) with the critical icon, one OK button, the caption and
// the text, until the user closes it. Any held mouse button is released first, so a step button
// held down is let go.
void showErrorBox(QWidget *owner, const QString &caption, const QString &text);

// The program file the window runs as, whose title is the box's caption: its path, or on a web
// page, where a program has no file of its own, the name it was started as.
QString programFile();
// The program file's name without its folder, cut at its first ".", every character after the
// first in lower case: "/opt/GEMWRIGHT.EXE" gives "Gemwright".
QString applicationTitle();
QString applicationTitleFor(const QString &filePath);

// Replaces the box with a recorder in tests, which closes it at once; an empty hook restores the
// real box.
using ErrorBoxHook =
    std::function<void(QWidget *owner, const QString &caption, const QString &text)>;
void setErrorBoxHookForTesting(ErrorBoxHook hook);
