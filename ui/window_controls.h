// The main window's controls as the window's model writes them: each write shown on its Qt
// widget, and each widget known by the control it belongs to.
#pragma once

#include "rules/control_id.h"
#include "rules/form_write.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <cstddef>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace ui
{
class FieldEditor;
}

class WindowControls final
{
public:
    // Looks up every control of the built window by its name; the report box is the one the
    // model's report lines go to.
    WindowControls(QWidget &window, QPlainTextEdit &report);

    QWidget *widget(rules::ControlId id) const { return m_widgets[index(id)]; }
    // The field's line edit, or null for a control that is no field.
    ui::FieldEditor *fieldEditor(rules::ControlId id) const { return m_editors[index(id)]; }
    // The control the widget is or is part of (a spin field's line edit or step button, say);
    // None for a widget of no control.
    rules::ControlId controlOf(const QWidget *widget) const;

    // Shows a write of the field, flag, report, caption, box or list kind; the others are the
    // window's to show. The report's lines are gathered and go into the box together with
    // flushReportLines, or at the end of a recalculation: the box then lays the report out once
    // instead of once per line.
    void show(const rules::Write &write);
    void flushReportLines();

private:
    static std::size_t index(rules::ControlId id) { return static_cast<std::size_t>(id); }
    void showCaption(rules::ControlId label, const std::string &caption);

    QPlainTextEdit &m_report;
    std::array<QWidget *, rules::kControlCount> m_widgets{};
    std::array<ui::FieldEditor *, rules::kControlCount> m_editors{};
    std::array<QCheckBox *, rules::kControlCount> m_boxes{};
    std::array<QComboBox *, rules::kControlCount> m_lists{};
    std::array<QLabel *, rules::kControlCount> m_labels{};
    QHash<const QWidget *, rules::ControlId> m_controlOf;
    QStringList m_pendingLines;
};
