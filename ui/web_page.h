// The window on a web page (WebAssembly): where it sits on the page, touch typing through the
// page's soft keyboard, what the page's screen readers get of it, the keyboard after an error
// box, the browser's wheel, and the beep.
#pragma once

class QLabel;
class QPlainTextEdit;
class QString;
class QWheelEvent;
class QWidget;

namespace ui
{

// Shows the window at its own size, centred with its caption bar on the page, and centres it
// again whenever the page changes size. The page's script learns where the window is (to fit
// the page to it on a small screen) and where the focused field is, with the keyboard it wants
// (to show a soft keyboard for it), and gets the entries its soft keyboard types through.
void showOnPage(QWidget &window);

// Copies the ScreenDPS caption and the report into the page's live region after every change,
// since a browser's screen reader sees nothing of what Qt draws.
void mirrorResultsOnPage(const QLabel &screenDps, QPlainTextEdit &report);

// Puts an error box's text into the page's alert region while the box is open, and empties it
// when the box closes (an empty text).
void announceOnPage(const QString &text);

// Gives the keyboard back to the window an error box belonged to once the box has closed, as a
// desktop's window manager does; a page has none, and keys would reach no window until a click.
void activateAfterBoxOnPage(QWidget *owner);

// A wheel turn from the browser in eighths of a degree, as a desktop's wheel reports it. A browser
// reports the distance to scroll instead, and Qt passes that on as the angle.
int wheelAngleOnPage(const QWheelEvent &event);

// A short tone through the browser's audio, which browsers allow once a key has been pressed.
void webBeep();

} // namespace ui
