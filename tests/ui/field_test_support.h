// Recorders the field tests put in place of the beep and the error box, the key lists they
// type, and the shown window they type into.
#pragma once

#include "ui/Unit1.h"
#include "ui/beep.h"
#include "ui/error_box.h"
#include "waiting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTestEventList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

// Counts beeps from construction to destruction; the real beep is back afterwards.
class BeepCounter
{
public:
    BeepCounter()
    {
        ui::setBeepHookForTesting([this] { ++m_count; });
    }
    ~BeepCounter() { ui::setBeepHookForTesting({}); }
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};

// Records every error box instead of opening it, so an unexpected box fails a count instead of
// blocking the test.
class ErrorBoxRecorder
{
public:
    struct Call {
        QWidget *owner;
        QString caption;
        QString text;
    };

    ErrorBoxRecorder()
    {
        setErrorBoxHookForTesting(
            [this](QWidget *owner, const QString &caption, const QString &text) {
                m_calls.push_back({owner, caption, text});
            });
    }
    ~ErrorBoxRecorder() { setErrorBoxHookForTesting({}); }
    ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
    ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) = delete;

    int count() const { return static_cast<int>(m_calls.size()); }
    const Call &last() const { return m_calls.back(); }

private:
    std::vector<Call> m_calls;
};

// Text as a soft keyboard on a page sends it: no keys, an input method's commit.
inline void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

inline QTestEventList clicks(const QString &text)
{
    QTestEventList keys;
    keys.addKeyClicks(text);
    return keys;
}

inline QTestEventList key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTestEventList keys;
    keys.addKeyClick(key, modifiers);
    return keys;
}

// QTestEventList owns its events: appending the other list's pointers would delete them twice.
inline QTestEventList operator+(QTestEventList keys, const QTestEventList &more)
{
    for (const QTestEvent *event : more)
        keys.append(event->clone());
    return keys;
}

// The main window shown and active, with the beep and the error box recorded, as the field
// tests type into it.
class ShownWindow
{
public:
    ShownWindow() : m_form(std::make_unique<TQorGemwrightMainForm>())
    {
        m_form->show();
        m_form->activateWindow();
        waiting::untilActive(m_form.get());
    }

    // What a test put on the clipboard goes with the window.
    ~ShownWindow() { QApplication::clipboard()->clear(); }
    ShownWindow(const ShownWindow &) = delete;
    ShownWindow &operator=(const ShownWindow &) = delete;

    TQorGemwrightMainForm &form() const { return *m_form; }
    BeepCounter &beeps() { return m_beeps; }
    ErrorBoxRecorder &boxes() { return m_boxes; }

private:
    BeepCounter m_beeps;
    ErrorBoxRecorder m_boxes;
    std::unique_ptr<TQorGemwrightMainForm> m_form;
};

// The entries of the context menu the widget opens, each closed again at once; Paste triggered
// when paste is set.
inline QStringList contextMenuEntries(QWidget *widget, bool paste = false)
{
    QStringList entries;
    QTimer::singleShot(0, [&entries, paste] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        QAction *pasteAction = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString entry = action->text().section(u'\t', 0, 0).remove(u'&');
            entries << entry;
            if (entry == QStringLiteral("Paste"))
                pasteAction = action;
        }
        menu->close();
        if (paste && pasteAction != nullptr)
            pasteAction->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
    return entries;
}
