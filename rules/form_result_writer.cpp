// Which label each of the core's captions goes to.
#include "rules/form_result_writer.h"

#include "rules/item_controls.h"

namespace rules
{

void FormResultWriter::clearReport()
{
    m_view.clearReport();
}

void FormResultWriter::appendReportLine(std::string_view line)
{
    m_view.appendReportLine(line);
}

void FormResultWriter::setScreenDpsCaption(std::string_view caption)
{
    m_view.setCaption(ControlId::lblSreenDPS, caption);
}

void FormResultWriter::setLossCaption(core::ItemSlot slot, core::ReplaceOption option,
                                      std::string_view caption)
{
    // Staying untouched has no label of its own.
    if (const std::optional<std::size_t> roll = rollIndex(option))
        m_view.setCaption(itemControlIds(slot).lossLabels[*roll], caption);
}

} // namespace rules
