// TSpinEdit: the line edit and the step buttons of an integer field.
#include "ui/spin_edit.h"

#include "ui/event_sink.h"
#include "ui/field_editor.h"

#include <QResizeEvent>
#include <QStringView>
#include <QToolButton>

#include <algorithm>
#include <string_view>

namespace
{

constexpr int kStepButtonWidth = 16;

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QWidget(parent), m_editor(new ui::FieldEditor(this))
{
    m_editor->setObjectName(QStringLiteral("spinEditor"));
    // The field holds whole numbers: a page's soft keyboard offers figures.
    m_editor->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_editor, &QLineEdit::textChanged, this, &TSpinEdit::changed);

    const auto makeStepButton = [this](Qt::ArrowType arrow, const QString &name) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_upButton = makeStepButton(Qt::UpArrow, QStringLiteral("stepUp"));
    m_downButton = makeStepButton(Qt::DownArrow, QStringLiteral("stepDown"));
    // "Increase" and "Decrease" until the field has a name of its own.
    nameParts(QString());

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_editor);
    setSizePolicy(m_editor->sizePolicy());
}

void TSpinEdit::connectTo(ui::EventSink &sink, rules::ControlId id)
{
    m_editor->connectTo(sink, id);
    // A press steps at once; the model asks for the repeats while the button is held.
    const auto connectButton = [&sink, id, this](QToolButton *button,
                                                 rules::StepDirection direction) {
        connect(button, &QToolButton::pressed, this, [&sink, id, direction] {
            sink.send(rules::event::StepPress{id, direction});
        });
        connect(button, &QToolButton::released, this,
                [&sink] { sink.send(rules::event::StepRelease{}); });
    };
    connectButton(m_upButton, rules::StepDirection::Up);
    connectButton(m_downButton, rules::StepDirection::Down);
}

int TSpinEdit::Value() const
{
    const QString text = m_editor->text();
    return rules::Value(
        std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())),
        m_settings);
}

void TSpinEdit::setValue(int value)
{
    setText(QString::fromStdU16String(rules::setValue({}, m_settings, value).state.text));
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
