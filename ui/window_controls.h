// The main window's controls as the window's rules see them: the reads they make
// (rules::FormControls) and the writes they ask for (rules::FormView), over the Qt widgets.
#pragma once

#include "rules/form_view.h"

#include <QStringList>

#include <array>
#include <cstddef>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QWidget;
class TMaskEdit;
class TSpinEdit;

class WindowControls final : public rules::FormControls, public rules::FormView
{
public:
    // Looks up every control of the built window by its name; the report box is the one the
    // rules' report lines go to.
    WindowControls(QWidget &window, QPlainTextEdit &report);

    std::int32_t spinValue(rules::ControlId field) const override;
    bool spinTextEmpty(rules::ControlId field) const override;
    std::string maskText(rules::ControlId field) const override;
    bool isChecked(rules::ControlId box) const override;
    int itemIndex(rules::ControlId list) const override;
    bool isEnabled(rules::ControlId control) const override;

    void setEnabled(rules::ControlId control, bool enabled) override;
    void setVisible(rules::ControlId control, bool visible) override;
    void clearReport() override;
    void appendReportLine(std::string_view line) override;
    void setCaption(rules::ControlId label, std::string_view caption) override;
    void showError(const runtime::Exception &error) override;
    // While a recalculation writes, its report lines are gathered and go into the box together
    // when it ends, however it ends: the box then lays the report out once instead of once per
    // line. Emptying the box still happens at once.
    void recalculationStarted() override;
    void recalculationEnded() override;

    QWidget *widget(rules::ControlId id) const { return m_widgets[index(id)]; }

private:
    static std::size_t index(rules::ControlId id) { return static_cast<std::size_t>(id); }
    void flushReportLines();

    static constexpr std::size_t kControlCount = static_cast<std::size_t>(rules::ControlId::None);

    QWidget &m_window;
    QPlainTextEdit &m_report;
    std::array<QWidget *, kControlCount> m_widgets{};
    std::array<TSpinEdit *, kControlCount> m_spinFields{};
    std::array<TMaskEdit *, kControlCount> m_maskFields{};
    std::array<QCheckBox *, kControlCount> m_boxes{};
    std::array<QComboBox *, kControlCount> m_lists{};
    std::array<QLabel *, kControlCount> m_labels{};
    bool m_batching = false;
    QStringList m_pendingLines;
};
