// Recorders the field tests put in place of the beep and the error box, and the key lists they
// type.
#pragma once

#include "ui/beep.h"
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTestEventList>
#include <QWidget>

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
