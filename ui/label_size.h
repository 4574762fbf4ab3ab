// The size an auto-sized label takes for its caption.
#pragma once

#include <QSize>

#include <optional>

class QLabel;

namespace ui
{

// The size QLabel's own size hint gives a label that shows one line of plain text, measured
// once: the hint lays the caption out three times, twice for a word wrap such a label never
// does. Empty for every other label (rich text, wrapping, a frame or indent, a mnemonic, a
// picture, selectable or focusable text), whose hint is asked instead.
std::optional<QSize> plainCaptionSize(QLabel &label);

// Sizes a label to its caption, growing to the right of its position; whoever changes a caption
// calls this for that label.
void fitLabelToCaption(QLabel *label);

} // namespace ui
