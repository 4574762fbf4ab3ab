// The model's writes shown on the Qt controls.
#include "ui/window_controls.h"

#include "rules/window_definition.h"
#include "ui/label_size.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "ui/window_accessibility.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <type_traits>

namespace
{

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WindowControls::WindowControls(QWidget &window, QPlainTextEdit &report) : m_report(report)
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
        m_controlOf.insert(child, id);
        switch (rules::definitionOf(id).kind) {
        case rules::ControlKind::SpinEdit:
            m_editors[at] = qobject_cast<TSpinEdit *>(child)->fieldEditor();
            break;
        case rules::ControlKind::MaskEdit:
            m_editors[at] = qobject_cast<TMaskEdit *>(child);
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

rules::ControlId WindowControls::controlOf(const QWidget *widget) const
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const auto found = m_controlOf.constFind(widget);
        if (found != m_controlOf.constEnd())
            return found.value() == rules::ControlId::QorGemwrightMainForm ? rules::ControlId::None
                                                                           : found.value();
    }
    return rules::ControlId::None;
}

void WindowControls::show(const rules::Write &write)
{
    std::visit(
        [this](const auto &shown) {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, rules::write::Field>) {
                m_editors[index(shown.id)]->show(shown.state);
            } else if constexpr (std::is_same_v<Shown, rules::write::Enabled>) {
                m_widgets[index(shown.id)]->setEnabled(shown.on);
            } else if constexpr (std::is_same_v<Shown, rules::write::Visible>) {
                m_widgets[index(shown.id)]->setVisible(shown.on);
            } else if constexpr (std::is_same_v<Shown, rules::write::ReportCleared>) {
                m_pendingLines.clear();
                m_report.clear();
            } else if constexpr (std::is_same_v<Shown, rules::write::ReportLine>) {
                m_pendingLines.append(fromUtf8(shown.text));
            } else if constexpr (std::is_same_v<Shown, rules::write::Caption>) {
                showCaption(shown.id, shown.text);
            } else if constexpr (std::is_same_v<Shown, rules::write::Checked>) {
                m_boxes[index(shown.id)]->setChecked(shown.on);
            } else if constexpr (std::is_same_v<Shown, rules::write::Chosen>) {
                m_lists[index(shown.id)]->setCurrentIndex(shown.index);
            } else if constexpr (std::is_same_v<Shown, rules::write::Recalculated>) {
                flushReportLines();
            }
        },
        write);
}

void WindowControls::flushReportLines()
{
    if (m_pendingLines.isEmpty())
        return;
    // One insertion: its line feeds become separate paragraphs, as separate appends would.
    m_report.appendPlainText(m_pendingLines.join(u'\n'));
    m_pendingLines.clear();
}

void WindowControls::showCaption(rules::ControlId label, const std::string &caption)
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
