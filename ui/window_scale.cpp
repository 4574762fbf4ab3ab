// The window's font rendering and picture for the device pixel ratio of its screen.
#include "ui/window_scale.h"

#include "ui/Unit1.h"
#include "ui/window_font.h"

#include <QEvent>
#include <QLabel>
#include <QtMath>

namespace ui
{

namespace
{

constexpr qreal kDenseRatio = 2.0;

// Watches the window for a change of screen, or of the screen's ratio, and draws it anew when the
// ratio differs from the one it was last drawn for.
class RatioFollower final : public QObject
{
public:
    explicit RatioFollower(TQorGemwrightMainForm &form) : QObject(&form), m_form(form)
    {
        form.installEventFilter(this);
    }

    void follow()
    {
        const qreal ratio = m_form.devicePixelRatioF();
        if (qFuzzyCompare(ratio, m_drawnFor))
            return;
        applyDevicePixelRatio(m_form, ratio);
        m_drawnFor = ratio;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        bool ratioMayChange = type == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        ratioMayChange = ratioMayChange || type == QEvent::DevicePixelRatioChange;
#endif
        if (watched == &m_form && ratioMayChange)
            follow();
        return false;
    }

private:
    TQorGemwrightMainForm &m_form;
    // The window definition builds the window for a ratio of 1.
    qreal m_drawnFor = 1.0;
};

// The middle of `picture` that a label of `shown` layout pixels shows when it centres it. Qt skips
// the hidden columns of a centred pixmap in layout pixels rather than the pixmap's own, which at a
// ratio above 1 would show the wrong part; a pixmap of just the shown part needs no skipping.
QPixmap shownPart(const QPixmap &picture, QSize shown)
{
    const qreal ratio = picture.devicePixelRatio();
    const QSizeF whole = picture.deviceIndependentSize();
    const QPointF hidden((whole.width() - shown.width()) / 2,
                         (whole.height() - shown.height()) / 2);
    if (hidden.x() <= 0 && hidden.y() <= 0)
        return picture;
    const QRect part(qRound(qMax(hidden.x(), qreal{0}) * ratio),
                     qRound(qMax(hidden.y(), qreal{0}) * ratio),
                     qRound(qMin(whole.width(), qreal(shown.width())) * ratio),
                     qRound(qMin(whole.height(), qreal(shown.height())) * ratio));
    QPixmap middle = picture.copy(part);
    middle.setDevicePixelRatio(ratio);
    return middle;
}

} // namespace

QString socketPictureFile()
{
    return QStringLiteral(":/images/socket_gem.jpg");
}

QString denseSocketPictureFile()
{
    return QStringLiteral(":/images/socket_gem@2x.jpg");
}

QPixmap socketPicture(qreal devicePixelRatio)
{
    if (qFuzzyCompare(devicePixelRatio, qreal{1}))
        return QPixmap(socketPictureFile());
    QPixmap dense(denseSocketPictureFile());
    if (!qFuzzyCompare(devicePixelRatio, kDenseRatio)) {
        // Resampled smoothly once here rather than on every paint, and to whole device pixels.
        const QSizeF layoutSize = QSizeF(dense.size()) / kDenseRatio;
        dense = dense.scaled(qRound(layoutSize.width() * devicePixelRatio),
                             qRound(layoutSize.height() * devicePixelRatio), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    dense.setDevicePixelRatio(devicePixelRatio);
    return dense;
}

void applyDevicePixelRatio(TQorGemwrightMainForm &form, qreal devicePixelRatio)
{
    form.setFont(fontForDevicePixelRatio(form.font(), devicePixelRatio));
    form.fitLabelsToCaptions();
    if (qFuzzyCompare(devicePixelRatio, qreal{1}))
        form.Image1->setPixmap(socketPicture(devicePixelRatio));
    else
        form.Image1->setPixmap(shownPart(socketPicture(devicePixelRatio), form.Image1->size()));
}

void followDevicePixelRatio(TQorGemwrightMainForm &form)
{
    (new RatioFollower(form))->follow();
}

} // namespace ui
