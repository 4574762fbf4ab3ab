// The window on a web page: centred on the page's screen, its results in the page's text, the
// keyboard given back after a box, wheel turns in notches, and a beep the browser can sound.
#include "ui/web_page.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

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
// clang-format on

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

} // namespace

namespace ui
{

void showOnPage(QWidget &window)
{
    // The window cannot grow, so its caption bar offers no maximize button, as on the desktop.
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Qt shows a program's main window filling the whole page; this one keeps its own size.
    window.setVisible(true);
    centre(window);
    if (const QScreen *screen = window.screen()) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, &window,
                         [&window] { centre(window); });
    }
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
