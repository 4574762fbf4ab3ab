// What the window's logic reads of its controls and what it writes into the window: the two
// faces a toolkit (the Qt window, the page) gives the rules.
#pragma once

#include "rules/control_id.h"
#include "rules/field_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime
{
class Exception;
}

namespace rules
{

// Every read asks the control at the moment of the read; nothing is cached for the rules.
class FormControls
{
public:
    virtual ~FormControls() = default;

    // A spin field's Value: its text read as an integer, or its MinValue when it is not one.
    virtual std::int32_t spinValue(ControlId field) const = 0;
    // True when the spin field shows no character at all.
    virtual bool spinTextEmpty(ControlId field) const = 0;
    // A masked field's Text (blanks as spaces, fixed characters in place) in UTF-8.
    virtual std::string maskText(ControlId field) const = 0;
    virtual bool isChecked(ControlId box) const = 0;
    // Position of the chosen entry of a CC list.
    virtual int itemIndex(ControlId list) const = 0;
    // The control's own flag, not the combined state of it and its group.
    virtual bool isEnabled(ControlId control) const = 0;
};

// None of these writes raises a change or click event.
class FormView
{
public:
    virtual ~FormView() = default;

    virtual void setEnabled(ControlId control, bool enabled) = 0;
    virtual void setVisible(ControlId control, bool visible) = 0;
    // The report box: emptied, then one line appended at a time.
    virtual void clearReport() = 0;
    virtual void appendReportLine(std::string_view line) = 0;
    // A label's caption, in UTF-8.
    virtual void setCaption(ControlId label, std::string_view caption) = 0;
    // An error that ended a handler: shown in the one error box (errorBoxText, errorBoxCaption).
    virtual void showError(const runtime::Exception &error) = 0;
    // Around the writes of one recalculation, however it ends, so a toolkit may gather them.
    virtual void recalculationStarted() {}
    virtual void recalculationEnded() {}
};

} // namespace rules
