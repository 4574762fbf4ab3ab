// The window on a screen with a device pixel ratio above 1: smooth text in unhinted outlines,
// the picture drawn from its source with twice the pixels, and everything as built when the
// ratio returns to 1.
//
// The test runs at a scale of 2 (QT_SCALE_FACTOR), so the window meets the ratio when it is
// built, as it does on a high-density screen.
#include "ui/Unit1.h"
#include "ui/window_font.h"
#include "ui/window_scale.h"
#include "waiting.h"
#include "window_design.h"
#include "window_test_support.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace
{

// The picture is centred in its designed area, 18 of its 248 columns hidden on either side.
constexpr int kHiddenColumns = 18;

QSize pictureArea()
{
    return window_design::control(QStringLiteral("Image1")).geometry.size();
}

bool tahomaInUse(const QFont &font)
{
    return QFontInfo(font).family() == ui::windowFontFamily();
}

// Distinct colours in a grabbed picture of `widget`: text drawn without smoothing shows two.
qsizetype coloursIn(QWidget *widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

} // namespace

class WindowScaleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;

    template <typename T> T *control(const QString &name) const
    {
        return window_test_support::findControl<T>(*m_form, name);
    }

    // The widest caption of the top row stays left of the APS label, and the loss labels within
    // their item's frame.
    void verifyCaptionsStayClear()
    {
        const int apsLabelLeft =
            window_design::control(QStringLiteral("lblCurrentAPS")).geometry.left();
        const QLabel *weapon = control<QLabel>(QStringLiteral("lblcurrentWeapon"));
        QVERIFY2(weapon->geometry().right() < apsLabelLeft,
                 qPrintable(QString::number(weapon->geometry().right())));
        for (const QLabel *label : m_form->findChildren<QLabel *>()) {
            if (!label->objectName().startsWith(QStringLiteral("lblChange")))
                continue;
            const QString frame = window_design::control(label->objectName()).parent;
            QVERIFY2(label->geometry().right() < window_design::control(frame).geometry.width(),
                     qPrintable(label->objectName()));
        }
        // Every caption fitted again in the font of this ratio, the result labels included.
        for (const QLabel *label : m_form->findChildren<QLabel *>()) {
            if (label->objectName() != QStringLiteral("Image1"))
                QVERIFY2(label->size() == label->sizeHint(), qPrintable(label->objectName()));
        }
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), qreal{2}); }

    void init()
    {
        m_form = std::make_unique<TQorGemwrightMainForm>();
        m_form->show();
        waiting::untilExposed(m_form.get());
    }

    void cleanup() { m_form.reset(); }

    void a_window_built_at_ratio_2_draws_smooth_unhinted_text()
    {
        QCOMPARE(m_form->devicePixelRatioF(), qreal{2});
        const QFont font = m_form->font();
        QVERIFY(!(font.styleStrategy() & QFont::NoAntialias));
        QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
        // Grey levels at the glyphs' edges, not just ink and background.
        QVERIFY(coloursIn(control<QLabel>(QStringLiteral("lblcurrentWeapon"))) > 2);
        verifyCaptionsStayClear();
    }

    void a_window_built_at_ratio_2_shows_the_dense_picture_pixel_for_pixel()
    {
        auto *picture = control<QLabel>(QStringLiteral("Image1"));
        const QSize area = pictureArea();
        QCOMPARE(picture->size(), area);
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage dense =
            QImage(ui::denseSocketPictureFile()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(dense.size(), QSize(496, 292));
        QCOMPARE(shown.size(), area * 2);
        const QImage middle =
            dense.copy(2 * kHiddenColumns, 0, 2 * area.width(), 2 * area.height());
        QCOMPARE(shown.devicePixelRatio(), qreal{2});
        QImage shownPixels = shown;
        shownPixels.setDevicePixelRatio(1);
        QVERIFY(shownPixels == middle);
    }

    void any_ratio_above_1_gets_a_picture_of_its_own_pixels_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("fractional 1.25") << qreal{1.25};
        QTest::newRow("fractional 1.5") << qreal{1.5};
        QTest::newRow("3") << qreal{3};
    }

    void any_ratio_above_1_gets_a_picture_of_its_own_pixels()
    {
        QFETCH(qreal, ratio);
        ui::applyDevicePixelRatio(*m_form, ratio);

        const QPixmap picture = control<QLabel>(QStringLiteral("Image1"))->pixmap();
        QCOMPARE(picture.devicePixelRatio(), ratio);
        // No resampling when drawn: its pixels are the device pixels of the area it fills.
        QCOMPARE(picture.width(), qRound(pictureArea().width() * ratio));
        QCOMPARE(picture.height(), qRound(pictureArea().height() * ratio));
        QCOMPARE(m_form->font().hintingPreference(), QFont::PreferNoHinting);
        verifyCaptionsStayClear();
    }

    void back_at_ratio_1_the_window_is_as_built()
    {
        ui::applyDevicePixelRatio(*m_form, 1);

        const QPixmap picture = control<QLabel>(QStringLiteral("Image1"))->pixmap();
        QCOMPARE(picture.devicePixelRatio(), qreal{1});
        QVERIFY(picture.toImage() == QImage(ui::socketPictureFile()));
        if (!tahomaInUse(m_form->font()))
            QSKIP("no Tahoma here: install fonts-wine");
        QVERIFY(m_form->font().styleStrategy() & QFont::NoAntialias);
        QCOMPARE(m_form->font().hintingPreference(), QFont::PreferFullHinting);
        const auto *weapon = control<QLabel>(QStringLiteral("lblcurrentWeapon"));
#ifdef Q_OS_WIN
        // Sized in the system's Tahoma at ratio 1 again (Wine's draws wider than the design).
        const int advance = QFontMetrics(m_form->font()).horizontalAdvance(weapon->text());
        QVERIFY2(std::abs(weapon->width() - advance) <= 1,
                 qPrintable(QStringLiteral("%1 for %2").arg(weapon->width()).arg(advance)));
#else
        // Sized in Tahoma's bitmaps again, as the layout was drawn.
        QCOMPARE(weapon->width(),
                 window_design::control(QStringLiteral("lblcurrentWeapon")).geometry.width());
#endif
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    waiting::useOffscreenUnlessChosen();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    waiting::runTests<WindowScaleTest>(argc, argv);
}

#include "window_scale_test.moc"
