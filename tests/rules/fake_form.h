// A window of plain values for the window's rules: the controls they read and a record of what
// they write, every control starting from the window's definition.
#pragma once

#include "rules/form_view.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{

class FakeForm final : public rules::FormControls, public rules::FormView
{
public:
    struct Control {
        std::int32_t value = 0;
        bool empty = false;
        std::string maskText;
        bool checked = false;
        int itemIndex = -1;
        bool enabled = true;
        bool visible = true;
        std::string caption;
    };

    FakeForm()
    {
        for (const rules::ControlDefinition &definition : rules::windowDefinition()) {
            Control &control = at(definition.id);
            control.value = definition.value;
            control.maskText = std::string(definition.text);
            control.checked = definition.checked;
            control.itemIndex = definition.itemIndex;
            control.caption = std::string(definition.caption);
        }
    }

    Control &at(rules::ControlId id) { return m_controls[static_cast<std::size_t>(id)]; }
    const Control &at(rules::ControlId id) const
    {
        return m_controls[static_cast<std::size_t>(id)];
    }

    std::int32_t spinValue(rules::ControlId field) const override { return at(field).value; }
    bool spinTextEmpty(rules::ControlId field) const override { return at(field).empty; }
    std::string maskText(rules::ControlId field) const override { return at(field).maskText; }
    bool isChecked(rules::ControlId box) const override { return at(box).checked; }
    int itemIndex(rules::ControlId list) const override { return at(list).itemIndex; }
    bool isEnabled(rules::ControlId control) const override { return at(control).enabled; }

    void setEnabled(rules::ControlId control, bool enabled) override
    {
        writes.push_back("enable " + std::string(rules::controlName(control)) + " " +
                         (enabled ? "on" : "off"));
        at(control).enabled = enabled;
    }
    void setVisible(rules::ControlId control, bool visible) override
    {
        writes.push_back("show " + std::string(rules::controlName(control)) + " " +
                         (visible ? "on" : "off"));
        at(control).visible = visible;
    }
    void clearReport() override
    {
        writes.emplace_back("clear report");
        report.clear();
    }
    void appendReportLine(std::string_view line) override
    {
        writes.emplace_back("report line");
        report.emplace_back(line);
    }
    void setCaption(rules::ControlId label, std::string_view caption) override
    {
        writes.push_back("caption " + std::string(rules::controlName(label)));
        at(label).caption = std::string(caption);
    }
    void showError(const runtime::Exception &error) override
    {
        writes.emplace_back("error box");
        errors.push_back(error.message());
    }
    void recalculationStarted() override { writes.emplace_back("started"); }
    void recalculationEnded() override { writes.emplace_back("ended"); }

    // Every write in order, as "enable seDexRing1 on", "caption lblSreenDPS", "error box".
    std::vector<std::string> writes;
    std::vector<std::string> report;
    std::vector<std::string> errors;

private:
    std::array<Control, rules::kControlCount> m_controls{};
};

} // namespace testing_support
