// The writes of WindowResultWriter into the report box and the result labels.
#include "ui/window_result_writer.h"

#include "ui/Unit1.h"
#include "ui/item_controls.h"
#include "ui/window_accessibility.h"

#include <cstddef>
#include <optional>

namespace
{

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setCaption(QLabel *label, std::string_view caption)
{
    // Most writes repeat the caption a label shows; only a new one is measured.
    if (const QString text = fromUtf8(caption); text != label->text()) {
        label->setText(text);
        TQorGemwrightMainForm::fitLabelToCaption(label);
    }
    // The label's name stays fixed; the figure reaches a screen reader as its description, and
    // a change of description tells the reader that the figure changed, so a figure written
    // again unchanged tells it nothing.
    const QString figure = ui::spokenFigure(caption);
    if (label->accessibleDescription() != figure)
        label->setAccessibleDescription(figure);
}

} // namespace

void WindowResultWriter::clearReport()
{
    m_form.MemoResult->clear();
}

void WindowResultWriter::appendReportLine(std::string_view line)
{
    if (m_batching)
        m_pendingLines.append(fromUtf8(line));
    else
        m_form.MemoResult->appendPlainText(fromUtf8(line));
}

void WindowResultWriter::flushReportLines()
{
    if (m_pendingLines.isEmpty())
        return;
    // One insertion: its line feeds become separate paragraphs, as separate appends would.
    m_form.MemoResult->appendPlainText(m_pendingLines.join(u'\n'));
    m_pendingLines.clear();
}

WindowResultWriter::ReportBatch::ReportBatch(WindowResultWriter &writer) : m_writer(writer)
{
    m_writer.m_batching = true;
}

WindowResultWriter::ReportBatch::~ReportBatch()
{
    m_writer.m_batching = false;
    m_writer.flushReportLines();
}

void WindowResultWriter::setScreenDpsCaption(std::string_view caption)
{
    setCaption(m_form.lblSreenDPS, caption);
}

void WindowResultWriter::setLossCaption(core::ItemSlot slot, core::ReplaceOption option,
                                        std::string_view caption)
{
    // Staying untouched has no label of its own.
    if (QLabel *label = lossLabel(slot, option))
        setCaption(label, caption);
}

QLabel *WindowResultWriter::lossLabel(core::ItemSlot slot, core::ReplaceOption option) const
{
    const std::optional<std::size_t> roll = rollIndex(option);
    return roll ? itemControls(m_form, slot).lossLabels[*roll] : nullptr;
}
