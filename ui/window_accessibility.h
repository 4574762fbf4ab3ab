// What assistive technology hears of the window beyond the names in its definition.
//
// Data flow: the names of the controls come from Unit1.ui. The result labels keep their fixed
// names ("Ring 1 Dexterity loss", "Screen DPS") and carry their current figure as the accessible
// description, which the result writer sets with every caption, so a screen reader hears the
// figure and is told when it changes. The CC lists get an accessible interface of their own,
// installed once per run: Qt on Linux would announce a closed list by its chosen entry ("6.0"),
// ours by its name ("Ring 1 CC roll"), with the chosen entry as its text.
#pragma once

#include <QString>

#include <string_view>

namespace ui
{

// Installs the CC lists' accessible interface; the window calls it before it builds its controls.
// Later calls do nothing.
void installWindowAccessibility();

// The figure a result caption shows: what follows its "name: " prefix ("ScreenDPS: 1234.56" gives
// "1234.56"), or the whole caption when it has none ("-14.29%").
QString spokenFigure(std::string_view caption);

} // namespace ui
