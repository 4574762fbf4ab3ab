// TSpinEdit: the key filter, the steps and the bounds applied on leaving.
#include "ui/spin_edit.h"

#include "runtime/decimal_separator.h"
#include "runtime/integer_read.h"
#include "ui/beep.h"
#include "ui/typed_text.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <string_view>

namespace
{

constexpr int kStepButtonWidth = 16;
constexpr int kStepUp = 1;
constexpr int kStepDown = -1;
// Texts up to this length are narrowed to ASCII on the stack.
constexpr std::size_t kShortTextLength = 64;
constexpr char16_t kLastAsciiCode = 0x7f;

// The focus leaves the window (another window, or the error box, comes to the front) or goes to
// a context menu and comes back from there: the field is neither left nor entered.
bool staysInField(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The text as a 32-bit integer, or nothing. Only ASCII can form an integer, so short texts are
// narrowed on the stack.
std::optional<std::int32_t> integerOf(const QString &text)
{
    std::array<char, kShortTextLength> narrow{};
    if (text.size() > static_cast<qsizetype>(narrow.size()))
        return runtime::tryReadInteger(text.toStdString());
    std::size_t length = 0;
    for (const QChar character : text) {
        if (character.unicode() > kLastAsciiCode)
            return std::nullopt;
        narrow[length++] = static_cast<char>(character.unicode());
    }
    return runtime::tryReadInteger(std::string_view(narrow.data(), length));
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
        if (m_owner->handleKey(event->key(), event->modifiers(), event->text())) {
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
        for (const QString &character : ui::typedCharacters(text)) {
            if (m_owner->mayType(character))
                insert(character);
            else
                ui::beep();
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // The window's first activation hands the focus over as an activation too, so the
        // reason alone cannot tell a new entry from a return to the window.
        const bool entering = !m_inField || !staysInField(event->reason());
        m_inField = true;
        if (!entering || event->reason() == Qt::MouseFocusReason)
            return;
        // QLineEdit selects all by itself on some entries; AutoSelect decides.
        if (m_owner->AutoSelect())
            selectAll();
        else
            deselect();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (staysInField(event->reason()))
            return;
        m_inField = false;
        m_owner->applyBoundsOnLeaving();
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
        m_textValue = integerOf(text);
        Q_EMIT changed();
    });

    const auto makeStepButton = [this](Qt::ArrowType arrow, int direction, const QString &name) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Steps on the press and then on every repeat while held, like the toolkit's spin box.
        connect(button, &QToolButton::pressed, this,
                [this, direction] { stepFromButton(direction); });
        return button;
    };
    m_upButton = makeStepButton(Qt::UpArrow, kStepUp, QStringLiteral("stepUp"));
    m_downButton = makeStepButton(Qt::DownArrow, kStepDown, QStringLiteral("stepDown"));
    // "Increase" and "Decrease" until the field has a name of its own.
    nameParts(QString());

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_editor);
    setSizePolicy(m_editor->sizePolicy());
}

int TSpinEdit::Value() const
{
    return m_textValue.value_or(m_minValue);
}

void TSpinEdit::setValue(int value)
{
    writeText(QString::number(bounded(value)));
}

QString TSpinEdit::Text() const
{
    return m_editor->text();
}

void TSpinEdit::setText(const QString &text)
{
    writeText(text);
}

void TSpinEdit::setEditorEnabled(bool enabled)
{
    m_editorEnabled = enabled;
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

bool TSpinEdit::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    switch (key) {
    case Qt::Key_Up:
        step(kStepUp);
        return true;
    case Qt::Key_Down:
        step(kStepDown);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ui::beep();
        return true;
    default:
        break;
    }
    // Shortcuts and control keys (Backspace, the clipboard keys, caret movement) work as usual.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
        !ui::isPrintable(text))
        return false;
    if (mayType(text))
        return false;
    ui::beep();
    return true;
}

bool TSpinEdit::mayType(const QString &text) const
{
    const QChar separator = QChar::fromLatin1(runtime::decimalSeparator());
    return m_editorEnabled && std::all_of(text.cbegin(), text.cend(), [separator](QChar c) {
               return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == separator;
           });
}

int TSpinEdit::bounded(std::int64_t value) const
{
    if (m_minValue == m_maxValue) {
        // Unbounded steps past the 32-bit range wrap around, as the field's 32-bit figures do
        // everywhere else: INT32_MAX + 1 gives INT32_MIN.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    if (value < m_minValue)
        return m_minValue;
    if (value > m_maxValue)
        return m_maxValue;
    return static_cast<int>(value);
}

void TSpinEdit::step(int direction)
{
    // 64 bits so that a step from either end of the 32-bit range cannot overflow.
    const std::int64_t next = std::int64_t{Value()} + std::int64_t{direction} * m_increment;
    writeText(QString::number(bounded(next)));
}

void TSpinEdit::stepFromButton(int direction)
{
    if (!m_editor->hasFocus())
        m_editor->setFocus(Qt::OtherFocusReason);
    step(direction);
}

void TSpinEdit::applyBoundsOnLeaving()
{
    const int value = Value();
    const int boundedValue = bounded(value);
    if (boundedValue != value)
        writeText(QString::number(boundedValue));
}

void TSpinEdit::writeText(const QString &text)
{
    // Writing the same text again raises no change event.
    if (m_editor->text() != text)
        m_editor->setText(text);
}
