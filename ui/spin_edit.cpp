// TSpinEdit: Qt's events turned into calls of the spin field's rules, and their answers shown.
#include "ui/spin_edit.h"

#include "rules/step_repeat.h"
#include "ui/beep.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStringView>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <string_view>

namespace
{

constexpr int kStepButtonWidth = 16;

// The focus leaves the window (another window, or the error box, comes to the front) or goes to
// a context menu and comes back from there: the field is neither left nor entered.
bool staysInField(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Both count UTF-16 units, so the rules read the text where it is.
std::u16string_view viewOf(const QString &text)
{
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

rules::SpinKey spinKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return rules::SpinKey::Up;
    case Qt::Key_Down:
        return rules::SpinKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return rules::SpinKey::Enter;
    default:
        return rules::SpinKey::Other;
    }
}

// A shortcut types nothing, whatever text its key event carries.
QString typedBy(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    return event.text();
}

} // namespace

// The inner line edit; it passes its keys and focus changes to the field first.
class SpinEditor final : public QLineEdit
{
public:
    explicit SpinEditor(TSpinEdit *owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_owner->handleKey(spinKeyOf(event->key()), typedBy(*event))) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        const QString text = event->commitString();
        if (text.isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // Text a soft keyboard sends without keys: each character as its own typed key, so a
        // refused one beeps and the ones after it are still typed.
        event->accept();
        for (const rules::Text &character : rules::typedCharacters(viewOf(text))) {
            const QString typed = QString::fromStdU16String(character);
            if (!m_owner->handleKey(rules::SpinKey::Other, typed))
                insert(typed);
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // The window's first activation hands the focus over as an activation too, so the
        // reason alone cannot tell a new entry from a return to the window.
        const bool entering = !m_inField || !staysInField(event->reason());
        m_inField = true;
        // QLineEdit selects all by itself on some entries; the rules decide what is selected.
        if (entering)
            m_owner->enterField(event->reason() == Qt::MouseFocusReason);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (staysInField(event->reason()))
            return;
        m_inField = false;
        m_owner->leaveField();
    }

private:
    TSpinEdit *m_owner;
    bool m_inField = false;
};

TSpinEdit::TSpinEdit(QWidget *parent) : QWidget(parent), m_editor(new SpinEditor(this))
{
    m_editor->setObjectName(QStringLiteral("spinEditor"));
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The field holds whole numbers: a page's soft keyboard offers figures.
    m_editor->setInputMethodHints(Qt::ImhDigitsOnly);
    // Value is read hundreds of times per recalculation; the text is read as an integer once per
    // change instead, before anyone hears of the change, so Value always follows the text.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_reading = rules::SpinReading(viewOf(text));
        Q_EMIT changed();
    });

    const auto makeStepButton = [this](Qt::ArrowType arrow, rules::StepDirection direction,
                                       const QString &name) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(rules::kStepRepeatDelayMs);
        button->setAutoRepeatInterval(rules::kStepRepeatIntervalMs);
        button->setFocusPolicy(Qt::NoFocus);
        // Steps on the press and then on every repeat while held, like the toolkit's spin box.
        connect(button, &QToolButton::pressed, this,
                [this, direction] { stepFromButton(direction); });
        return button;
    };
    m_upButton = makeStepButton(Qt::UpArrow, rules::StepDirection::Up, QStringLiteral("stepUp"));
    m_downButton =
        makeStepButton(Qt::DownArrow, rules::StepDirection::Down, QStringLiteral("stepDown"));
    // "Increase" and "Decrease" until the field has a name of its own.
    nameParts(QString());

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_editor);
    setSizePolicy(m_editor->sizePolicy());
}

int TSpinEdit::Value() const
{
    return m_reading.Value(m_settings);
}

void TSpinEdit::setValue(int value)
{
    apply(rules::setValue(fieldState(), m_settings, value));
}

QString TSpinEdit::Text() const
{
    return m_editor->text();
}

void TSpinEdit::setText(const QString &text)
{
    // Writing the same text again raises no change event.
    if (m_editor->text() != text)
        m_editor->setText(text);
}

void TSpinEdit::setEditorEnabled(bool enabled)
{
    m_settings.EditorEnabled = enabled;
    m_editor->setReadOnly(!enabled);
    // setReadOnly switches the input method back on.
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QLineEdit *TSpinEdit::editor() const
{
    return m_editor;
}

void TSpinEdit::setAccessibleName(const QString &name)
{
    QWidget::setAccessibleName(name);
    nameParts(name);
}

void TSpinEdit::nameParts(const QString &name)
{
    m_editor->setAccessibleName(name);
    // A screen reader reviewing the window meets the buttons on their own, so each says which
    // field it steps.
    m_upButton->setAccessibleName(QStringLiteral("Increase %1").arg(name).trimmed());
    m_downButton->setAccessibleName(QStringLiteral("Decrease %1").arg(name).trimmed());
}

QSize TSpinEdit::sizeHint() const
{
    return m_editor->sizeHint() + QSize(kStepButtonWidth, 0);
}

QSize TSpinEdit::minimumSizeHint() const
{
    return m_editor->minimumSizeHint() + QSize(kStepButtonWidth, 0);
}

bool TSpinEdit::event(QEvent *event)
{
    // A name set through a QWidget pointer bypasses our setter; it is passed on before the first
    // show.
    if (event->type() == QEvent::Polish && m_editor->accessibleName().isEmpty())
        nameParts(accessibleName());
    return QWidget::event(event);
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int buttonWidth = std::min(kStepButtonWidth, width() / 2);
    const int upperHeight = height() / 2;
    const int buttonLeft = width() - buttonWidth;
    m_editor->setGeometry(0, 0, buttonLeft, height());
    m_upButton->setGeometry(buttonLeft, 0, buttonWidth, upperHeight);
    m_downButton->setGeometry(buttonLeft, upperHeight, buttonWidth, height() - upperHeight);
}

bool TSpinEdit::handleKey(rules::SpinKey key, const QString &typed)
{
    const std::optional<rules::FieldAnswer> answer =
        rules::pressKey(fieldState(), m_settings, key, viewOf(typed));
    if (!answer)
        return false;
    apply(*answer);
    return true;
}

void TSpinEdit::step(rules::StepDirection direction)
{
    apply(rules::step(fieldState(), m_settings, direction));
}

void TSpinEdit::stepFromButton(rules::StepDirection direction)
{
    if (!m_editor->hasFocus())
        m_editor->setFocus(Qt::OtherFocusReason);
    step(direction);
}

void TSpinEdit::enterField(bool byMouse)
{
    apply(rules::enter(fieldState(), m_settings,
                       byMouse ? rules::Entry::ByMouse : rules::Entry::Otherwise));
}

void TSpinEdit::leaveField()
{
    apply(rules::leave(fieldState(), m_settings));
}

rules::FieldState TSpinEdit::fieldState() const
{
    rules::FieldState state;
    state.text = m_editor->text().toStdU16String();
    state.caret = static_cast<std::size_t>(m_editor->cursorPosition());
    state.selectionStart = state.caret;
    state.selectionEnd = state.caret;
    if (m_editor->hasSelectedText()) {
        state.selectionStart = static_cast<std::size_t>(m_editor->selectionStart());
        state.selectionEnd =
            state.selectionStart + static_cast<std::size_t>(m_editor->selectionLength());
    }
    return state;
}

void TSpinEdit::apply(const rules::FieldAnswer &answer)
{
    if (answer.changed)
        m_editor->setText(QString::fromStdU16String(answer.state.text));
    showSelection(answer.state);
    for (int beep = 0; beep < answer.beeps; ++beep)
        ui::beep();
}

void TSpinEdit::showSelection(const rules::FieldState &shown)
{
    const rules::FieldState now = fieldState();
    // Only what differs is set, as each call of the line edit's may end its current undo step.
    // A text that differs was written again by a handler of the change event.
    if (now.text != shown.text ||
        (now.caret == shown.caret && now.selectionStart == shown.selectionStart &&
         now.selectionEnd == shown.selectionEnd))
        return;
    const auto position = [](std::size_t at) { return static_cast<int>(at); };
    if (!shown.hasSelection()) {
        if (m_editor->hasSelectedText())
            m_editor->deselect();
        if (now.caret != shown.caret)
            m_editor->setCursorPosition(position(shown.caret));
        return;
    }
    if (shown.selectionStart == 0 && shown.selectionEnd == shown.text.size() &&
        shown.caret == shown.selectionEnd) {
        // As the line edit's own entry selects, so that typing over it is an undo step of its own.
        m_editor->selectAll();
        return;
    }
    // A negative length leaves the caret at the selection's start.
    const int length = position(shown.selectionEnd) - position(shown.selectionStart);
    if (shown.caret == shown.selectionStart)
        m_editor->setSelection(position(shown.selectionEnd), -length);
    else
        m_editor->setSelection(position(shown.selectionStart), length);
}
