// ResultWriter over the main window's output controls: the report box and the result labels.
#pragma once

#include "core/result_writer.h"

class QLabel;
class TQorGemwrightMainForm;

// None of these controls is wired to a handler, so no write starts another recalculation.
class WindowResultWriter final : public core::ResultWriter
{
public:
    explicit WindowResultWriter(TQorGemwrightMainForm &form) : m_form(form) {}

    void clearReport() override;
    void appendReportLine(std::string_view line) override;
    void setScreenDpsCaption(std::string_view caption) override;
    void setLossCaption(core::ItemSlot slot, core::ReplaceOption option,
                        std::string_view caption) override;

private:
    QLabel *lossLabel(core::ItemSlot slot, core::ReplaceOption option) const;

    TQorGemwrightMainForm &m_form;
};
