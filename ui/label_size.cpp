// A one-line plain caption measured as QLabel measures it for its size hint.
#include "ui/label_size.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QStyle>
#include <QTextDocument>

namespace ui
{

namespace
{

// The room QLabel lays an unwrapped caption out in when it measures it.
constexpr int kMeasureRoom = 2000;

bool showsPlainText(const QLabel &label)
{
    const Qt::TextFormat format = label.textFormat();
    return format == Qt::PlainText ||
           (format == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

// A label whose hint is a single measurement of its text: anything else makes QLabel lay it out
// through a text document, wrap it, indent it or draw a picture.
bool measuresOnce(const QLabel &label)
{
    constexpr Qt::TextInteractionFlags kSelectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    return !label.text().isEmpty() && showsPlainText(label) && !label.wordWrap() &&
           label.indent() <= 0 && label.frameWidth() == 0 && label.pixmap().isNull() &&
           !label.text().contains(u'&') && !(label.textInteractionFlags() & kSelectable) &&
           label.focusPolicy() == Qt::NoFocus;
}

} // namespace

std::optional<QSize> plainCaptionSize(QLabel &label)
{
    label.ensurePolished();
    if (!measuresOnce(label))
        return std::nullopt;
    const QString text = label.text();
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // Centring is left out, as QLabel leaves it out: halving could round the size.
    const Qt::Alignment flags = QStyle::visualAlignment(direction, label.alignment()) &
                                ~Qt::Alignment(Qt::AlignVCenter | Qt::AlignHCenter);
    // The label's margin on each side and its contents margins, around the caption.
    const QMargins contents = label.contentsMargins();
    const int margins = 2 * label.margin();
    const QSize around(margins + contents.left() + contents.right(),
                       margins + contents.top() + contents.bottom());
    // A minimum width narrows the room, as it does for the hint; unwrapped, the caption keeps
    // its width in any room.
    const int roomWidth = label.minimumWidth() > 0 ? label.minimumWidth() : kMeasureRoom;
    const QRect room(0, 0, roomWidth - around.width(), kMeasureRoom);
    const QRect measured = label.fontMetrics().boundingRect(room, static_cast<int>(flags), text);
    const QSize size = measured.size() + around;
    return size.expandedTo(label.minimumSize());
}

void fitLabelToCaption(QLabel *label)
{
    // Both keep the top-left corner, so the label grows to the right as it should.
    if (const std::optional<QSize> size = plainCaptionSize(*label))
        label->resize(*size);
    else
        label->adjustSize();
}

} // namespace ui
