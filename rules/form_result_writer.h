// The core's four writes, onto the window's report box and result labels.
#pragma once

#include "core/result_writer.h"
#include "rules/form_view.h"

namespace rules
{

class FormResultWriter : public core::ResultWriter
{
public:
    explicit FormResultWriter(FormView &view) : m_view(view) {}

    void clearReport() override;
    void appendReportLine(std::string_view line) override;
    // lblSreenDPS.
    void setScreenDpsCaption(std::string_view caption) override;
    // lblChangeDex1 to lblChangeMinMax3.
    void setLossCaption(core::ItemSlot slot, core::ReplaceOption option,
                        std::string_view caption) override;

private:
    FormView &m_view;
};

} // namespace rules
