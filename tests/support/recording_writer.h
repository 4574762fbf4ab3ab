// A ResultWriter that keeps the texts the way the window's controls would.
#pragma once

#include "core/result_writer.h"

#include <array>
#include <string>
#include <vector>

namespace testing_support
{

// Stores what is written through the ResultWriter interface so that a test can compare it
// afterwards. Report lines pile up in order until clearReport, which leaves the captions alone,
// while a caption replaces the one before it. Texts are copied into strings, so they outlive the
// views passed in.
class RecordingWriter : public core::ResultWriter
{
public:
    std::vector<std::string> report;
    std::string screenDps = "SreenDPS: N/A";
    // Indexed [slot][option]; option 0 is unused.
    std::array<std::array<std::string, core::kOptionCount>, core::kItemCount> losses;

    RecordingWriter()
    {
        // Until a loss is written, its caption reads "N/A", which lets a test tell it from one
        // that was set.
        for (auto &item : losses)
            item.fill("N/A");
    }

    const std::string &loss(core::ItemSlot slot, core::ReplaceOption option) const
    {
        return losses[static_cast<std::size_t>(core::slotIndex(slot))][core::optionIndex(option)];
    }

    void clearReport() override { report.clear(); }
    void appendReportLine(std::string_view line) override { report.emplace_back(line); }
    void setScreenDpsCaption(std::string_view caption) override { screenDps = caption; }
    void setLossCaption(core::ItemSlot slot, core::ReplaceOption option,
                        std::string_view caption) override
    {
        losses[static_cast<std::size_t>(core::slotIndex(slot))][core::optionIndex(option)] =
            caption;
    }
};

} // namespace testing_support
