// ResultWriter over the main window's output controls: the report box and the result labels.
#pragma once

#include "core/result_writer.h"

#include <QStringList>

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

    // While a batch is open, appended report lines are gathered and go into the box together
    // when it closes, however the recalculation ends: the box then lays the report out once
    // instead of once per line. Emptying the box still happens at once.
    class ReportBatch
    {
    public:
        explicit ReportBatch(WindowResultWriter &writer);
        ~ReportBatch();
        ReportBatch(const ReportBatch &) = delete;
        ReportBatch &operator=(const ReportBatch &) = delete;

    private:
        WindowResultWriter &m_writer;
    };

private:
    QLabel *lossLabel(core::ItemSlot slot, core::ReplaceOption option) const;
    void flushReportLines();

    TQorGemwrightMainForm &m_form;
    bool m_batching = false;
    QStringList m_pendingLines;
};
