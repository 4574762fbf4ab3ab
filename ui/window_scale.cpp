// The window's font rendering and picture for the device pixel ratio of its screen.
#include "ui/window_scale.h"

#include "ui/Unit1.h"
#include "ui/window_font.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtMath>

namespace ui
{

namespace
{

constexpr qreal kDenseRatio = 2.0;

// Follows the window's screen and that screen's ratio through the window system's public
// signals, and draws the window anew when the ratio differs from the one it was last drawn for.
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
        // The native window exists from the first show on; its signals are followed from then.
        if (watched == &m_form && event->type() == QEvent::Show) {
            watchWindow();
            follow();
        }
        return false;
    }

private:
    void watchWindow()
    {
        QWindow *window = m_form.windowHandle();
        if (window == nullptr || window == m_window)
            return;
        m_window = window;
        connect(window, &QWindow::screenChanged, this, &RatioFollower::screenChanged);
        watchScreen(window->screen());
    }

    void watchScreen(QScreen *screen)
    {
        disconnect(m_screenConnection);
        if (screen != nullptr)
            m_screenConnection =
                connect(screen, &QScreen::logicalDotsPerInchChanged, this, &RatioFollower::follow);
    }

    void screenChanged(QScreen *screen)
    {
        watchScreen(screen);
        follow();
        // Moved to a screen of another ratio, Qt keeps the native window's size in device pixels,
        // which halves the window at a ratio of 2. Once the move has settled, the window gets
        // back its fixed size in layout pixels, and so its device pixels for the new ratio.
        QTimer::singleShot(0, this, [this] {
            const QSize fixed = m_form.minimumSize();
            if (m_window != nullptr && m_window->size() != fixed)
                m_window->resize(fixed);
        });
    }

    TQorGemwrightMainForm &m_form;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_screenConnection;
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
