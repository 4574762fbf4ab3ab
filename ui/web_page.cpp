// The window on a web page: centred on the page's screen and its place told to the page, the
// focused field told to the page and the page's soft keyboard typing into it, its results in the
// page's text, the keyboard given back after a box, wheel turns in notches, and a beep the
// browser can sound.
#include "ui/web_page.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

// One audio context for the page, made at the first beep; a short, quiet square tone near the
// pitch of the desktop's default beep. The page counts the beeps in gemwrightBeeps, which its
// tests read.
// clang-format off
EM_JS(void, soundWebBeep, (), {
    const frequencyHz = 750;
    const lengthSeconds = 0.12;
    const volume = 0.08;
    globalThis.gemwrightBeeps = (globalThis.gemwrightBeeps || 0) + 1;
    const AudioContext = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AudioContext)
        return;
    if (!globalThis.gemwrightAudio)
        globalThis.gemwrightAudio = new AudioContext();
    const audio = globalThis.gemwrightAudio;
    if (audio.state === 'suspended')
        audio.resume();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = frequencyHz;
    gain.gain.value = volume;
    tone.connect(gain);
    gain.connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + lengthSeconds);
});

// The page's live regions, which screen readers read out when they change: "results" and "alert".
EM_JS(void, writePageRegion, (const char *id, const char *text), {
    const region = document.getElementById(UTF8ToString(id));
    if (region)
        region.textContent = UTF8ToString(text);
});
// The page's own script (index.html) fits the page to the window and holds the input element a
// soft keyboard types into; it learns where the window and the focused field are from these.
// Rectangles are in the canvas's CSS pixels.
EM_JS(void, tellPageWindow, (int frameLeft, int frameTop, int frameWidth, int frameHeight,
                             int left, int top, int width, int height), {
    globalThis.gemwrightWindow = {
        frame: {left: frameLeft, top: frameTop, width: frameWidth, height: frameHeight},
        inside: {left: left, top: top, width: width, height: height},
    };
    if (globalThis.gemwrightPage)
        globalThis.gemwrightPage.windowPlaced(globalThis.gemwrightWindow);
});

// kind: "numeric", "decimal" or "text"; an empty kind means no field takes typing now.
EM_JS(void, tellPageField, (const char *kind, int left, int top, int width, int height), {
    const mode = UTF8ToString(kind);
    globalThis.gemwrightField = mode
        ? {mode: mode, left: left, top: top, width: width, height: height} : null;
    if (globalThis.gemwrightPage)
        globalThis.gemwrightPage.fieldFocused(globalThis.gemwrightField);
});

// Hands the page the two entries its soft keyboard types through.
EM_JS(void, givePageKeyboardEntries, (), {
    globalThis.gemwrightKeyboard = {
        text: Module["gemwrightSoftKeyboardText"],
        key: Module["gemwrightSoftKeyboardKey"],
    };
});
// clang-format on

// The keys a page's soft keyboard (or a keyboard typing into the page's input element) sends as
// keys, by the names browsers give them. Shift+Tab arrives as "Backtab".
struct NamedKey {
    std::string_view name;
    Qt::Key key;
};
constexpr std::array kNamedKeys{
    NamedKey{"Backspace", Qt::Key_Backspace}, NamedKey{"Delete", Qt::Key_Delete},
    NamedKey{"Enter", Qt::Key_Return},        NamedKey{"Tab", Qt::Key_Tab},
    NamedKey{"Backtab", Qt::Key_Backtab},     NamedKey{"Escape", Qt::Key_Escape},
    NamedKey{"ArrowLeft", Qt::Key_Left},      NamedKey{"ArrowRight", Qt::Key_Right},
    NamedKey{"ArrowUp", Qt::Key_Up},          NamedKey{"ArrowDown", Qt::Key_Down},
    NamedKey{"Home", Qt::Key_Home},           NamedKey{"End", Qt::Key_End},
};

// Delivers the event to the widget with the focus when the event loop comes to it: what the page
// sends is handled in the order it was sent, and never inside the browser's event handler, where
// an error box's wait could not begin.
template <typename Deliver> void deliverToFocus(Deliver deliver)
{
    QMetaObject::invokeMethod(
        qApp,
        [deliver] {
            if (QWidget *focus = QApplication::focusWidget())
                deliver(*focus);
        },
        Qt::QueuedConnection);
}

// Text a soft keyboard inserted, with no keys: the focused field takes it as an input method's
// text, under the same rules as typed keys.
void softKeyboardText(const std::string &text)
{
    deliverToFocus([text = QString::fromStdString(text)](QWidget &focus) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&focus, &event);
    });
}

// A key from the page's input element: pressed and released as a keyboard's key would be, so
// Backspace, Enter and Tab (the soft keyboard's "next") do what those keys do. withShift selects
// with the arrow keys.
void softKeyboardKey(const std::string &name, bool withShift)
{
    const auto named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                    [&name](const NamedKey &key) { return key.name == name; });
    if (named == kNamedKeys.end())
        return;
    const Qt::Key key = named->key;
    const Qt::KeyboardModifiers modifiers =
        withShift || key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    deliverToFocus([key, modifiers](QWidget &focus) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&focus, &press);
        // The press may have moved the focus (Tab): the release goes where the focus is now.
        if (QWidget *now = QApplication::focusWidget()) {
            QKeyEvent release(QEvent::KeyRelease, key, modifiers);
            QCoreApplication::sendEvent(now, &release);
        }
    });
}

EMSCRIPTEN_BINDINGS(gemwright_page)
{
    emscripten::function("gemwrightSoftKeyboardText", &softKeyboardText);
    emscripten::function("gemwrightSoftKeyboardKey", &softKeyboardKey);
}

// One notch of a mouse wheel as browsers report it: Chromium scrolls 100 pixels, Firefox three
// lines, which Qt counts as 36. A turn of at least the smaller is a mouse's; a touch pad sends
// less at a time.
constexpr int kBrowserNotchPixels = 100;
constexpr int kSmallestBrowserNotch = 36;

void centre(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (screen == nullptr)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // On a page smaller than the window its caption bar stays in reach.
    window.move(std::max(frame.left(), 0), std::max(frame.top(), 0));
}

// A rectangle of the screen in the canvas's CSS pixels: the screen is the canvas, at its place
// on the page.
QRect onCanvas(const QWidget &widget, const QRect &global)
{
    const QScreen *screen = widget.screen();
    return screen == nullptr ? global : global.translated(-screen->geometry().topLeft());
}

void tellWindowPlace(const QWidget &window)
{
    const QRect frame = onCanvas(window, window.frameGeometry());
    const QRect inside = onCanvas(window, window.geometry());
    tellPageWindow(frame.left(), frame.top(), frame.width(), frame.height(), inside.left(),
                   inside.top(), inside.width(), inside.height());
}

// The keyboard a field wants, by what it holds: none where nothing can be typed.
const char *keyboardFor(const QWidget *widget)
{
    const auto *field = qobject_cast<const QLineEdit *>(widget);
    if (field == nullptr || field->isReadOnly() || !field->isVisible())
        return "";
    const Qt::InputMethodHints hints = field->inputMethodHints();
    if (hints.testFlag(Qt::ImhDigitsOnly))
        return "numeric";
    if (hints.testFlag(Qt::ImhFormattedNumbersOnly))
        return "decimal";
    return "text";
}

void tellFocusedField(const QWidget *focus)
{
    const char *kind = keyboardFor(focus);
    if (*kind == '\0') {
        tellPageField("", 0, 0, 0, 0);
        return;
    }
    const QRect field = onCanvas(*focus, QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size()));
    tellPageField(kind, field.left(), field.top(), field.width(), field.height());
}

// Tells the page where the window and its focused field are whenever the window moves or
// changes size.
class PlaceWatcher final : public QObject
{
public:
    explicit PlaceWatcher(QWidget &window) : QObject(&window), m_window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show)) {
            tellWindowPlace(*m_window);
            tellFocusedField(QApplication::focusWidget());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

namespace ui
{

void showOnPage(QWidget &window)
{
    // The window cannot grow, so its caption bar offers no maximize button, as on the desktop.
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Qt shows a program's main window filling the whole page; this one keeps its own size.
    new PlaceWatcher(window);
    window.setVisible(true);
    centre(window);
    if (const QScreen *screen = window.screen()) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, &window, [&window] {
            centre(window);
            // The canvas may have moved on the page with the window staying where it was.
            tellWindowPlace(window);
            tellFocusedField(QApplication::focusWidget());
        });
    }
    tellWindowPlace(window);
    // The page shows its own soft keyboard for the field a touch lands on and sends its typing
    // here. Qt's would take the focus from the page's on every tap and key release in a field,
    // and type past the fields' rules on Android.
    qApp->setAutoSipEnabled(false);
    QObject::connect(qApp, &QApplication::focusChanged, &window,
                     [](QWidget *, QWidget *now) { tellFocusedField(now); });
    givePageKeyboardEntries();
}

void mirrorResultsOnPage(const QLabel &screenDps, QPlainTextEdit &report)
{
    // A recalculation writes the ScreenDPS caption before the report, which it writes last, so
    // the page holds the finished results as soon as the recalculation ends.
    const auto write = [&screenDps, &report] {
        const QString text = screenDps.text() + QLatin1Char('\n') + report.toPlainText();
        writePageRegion("results", text.toUtf8().constData());
    };
    QObject::connect(&report, &QPlainTextEdit::textChanged, &report, write);
    write();
}

void announceOnPage(const QString &text)
{
    writePageRegion("alert", text.toUtf8().constData());
}

void activateAfterBoxOnPage(QWidget *owner)
{
    if (owner != nullptr)
        owner->window()->activateWindow();
}

int wheelAngleOnPage(const QWheelEvent &event)
{
    const QPoint angle = event.angleDelta();
    // Qt on a page gives the browser's distance as both; any other event came with its angle.
    if (angle.isNull() || event.pixelDelta() != angle)
        return angle.y();
    const int distance = angle.y();
    if (std::abs(distance) < kSmallestBrowserNotch)
        return distance * QWheelEvent::DefaultDeltasPerStep / kBrowserNotchPixels;
    // Whole notches; two turns the browser joined into one event count as two.
    const int notches =
        std::max(1, (std::abs(distance) + kBrowserNotchPixels / 2) / kBrowserNotchPixels);
    return (distance > 0 ? notches : -notches) * QWheelEvent::DefaultDeltasPerStep;
}

void webBeep()
{
    soundWebBeep();
}

} // namespace ui
