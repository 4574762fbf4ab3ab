// The reads and writes of the window's rules on the Qt controls.
#include "ui/window_controls.h"

#include "rules/window_definition.h"
#include "ui/error_box.h"
#include "ui/label_size.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "ui/window_accessibility.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace
{

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WindowControls::WindowControls(QWidget &window, QPlainTextEdit &report)
    : m_window(window), m_report(report)
{
    m_widgets[index(rules::ControlId::QorGemwrightMainForm)] = &window;
    // Each control once, by the name the definition gives it; the step buttons, editors and
    // lists inside the controls have names of their own that no control has.
    for (QWidget *child : window.findChildren<QWidget *>()) {
        const QByteArray name = child->objectName().toUtf8();
        const rules::ControlId id = rules::controlNamed(
            std::string_view(name.data(), static_cast<std::size_t>(name.size())));
        if (id == rules::ControlId::None)
            continue;
        const std::size_t at = index(id);
        m_widgets[at] = child;
        switch (rules::definitionOf(id).kind) {
        case rules::ControlKind::SpinEdit:
            m_spinFields[at] = qobject_cast<TSpinEdit *>(child);
            break;
        case rules::ControlKind::MaskEdit:
            m_maskFields[at] = qobject_cast<TMaskEdit *>(child);
            break;
        case rules::ControlKind::CheckBox:
            m_boxes[at] = qobject_cast<QCheckBox *>(child);
            break;
        case rules::ControlKind::ComboBox:
            m_lists[at] = qobject_cast<QComboBox *>(child);
            break;
        case rules::ControlKind::Label:
            m_labels[at] = qobject_cast<QLabel *>(child);
            break;
        default:
            break;
        }
    }
}

std::int32_t WindowControls::spinValue(rules::ControlId field) const
{
    return m_spinFields[index(field)]->Value();
}

bool WindowControls::spinTextEmpty(rules::ControlId field) const
{
    return m_spinFields[index(field)]->Text().isEmpty();
}

std::string WindowControls::maskText(rules::ControlId field) const
{
    return m_maskFields[index(field)]->TextUtf8();
}

bool WindowControls::isChecked(rules::ControlId box) const
{
    return m_boxes[index(box)]->isChecked();
}

int WindowControls::itemIndex(rules::ControlId list) const
{
    return m_lists[index(list)]->currentIndex();
}

bool WindowControls::isEnabled(rules::ControlId control) const
{
    return m_widgets[index(control)]->isEnabled();
}

void WindowControls::setEnabled(rules::ControlId control, bool enabled)
{
    m_widgets[index(control)]->setEnabled(enabled);
}

void WindowControls::setVisible(rules::ControlId control, bool visible)
{
    m_widgets[index(control)]->setVisible(visible);
}

void WindowControls::clearReport()
{
    m_report.clear();
}

void WindowControls::appendReportLine(std::string_view line)
{
    if (m_batching)
        m_pendingLines.append(fromUtf8(line));
    else
        m_report.appendPlainText(fromUtf8(line));
}

void WindowControls::flushReportLines()
{
    if (m_pendingLines.isEmpty())
        return;
    // One insertion: its line feeds become separate paragraphs, as separate appends would.
    m_report.appendPlainText(m_pendingLines.join(u'\n'));
    m_pendingLines.clear();
}

void WindowControls::recalculationStarted()
{
    m_batching = true;
}

void WindowControls::recalculationEnded()
{
    m_batching = false;
    flushReportLines();
}

void WindowControls::setCaption(rules::ControlId label, std::string_view caption)
{
    QLabel *target = m_labels[index(label)];
    // Most writes repeat the caption a label shows; only a new one is measured.
    if (const QString text = fromUtf8(caption); text != target->text()) {
        target->setText(text);
        ui::fitLabelToCaption(target);
    }
    // The label's name stays fixed; the figure reaches a screen reader as its description, and
    // a change of description tells the reader that the figure changed, so a figure written
    // again unchanged tells it nothing.
    const QString figure = ui::spokenFigure(caption);
    if (target->accessibleDescription() != figure)
        target->setAccessibleDescription(figure);
}

void WindowControls::showError(const runtime::Exception &error)
{
    showErrorBox(&m_window, error);
}
