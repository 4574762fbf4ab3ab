// The window font: Tahoma from Wine's files with the layout's caption widths, else a fallback
// measured so that every caption of the layout keeps within its designed width.
#include "ui/Unit1.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace
{

// Labels size themselves to their captions, so a pixel or two off the drawn layout is harmless.
constexpr int kWidthSlack = 2;
// Every label in the layout is 13 pixels high.
constexpr int kLabelHeight = 13;
// A check box's square and the gap before its caption in the classic look: 13 + 4 pixels.
constexpr int kCheckIndicatorAndGap = 17;
constexpr int kItemCheckBoxWidth = 68;
constexpr int kSocketCheckBoxWidth = 175;
// The group box frame on either side of its caption.
constexpr int kGroupCaptionMargin = 8;
constexpr int kCurrentValuesGroupWidth = 663;

// Tahoma as drawn at a device pixel ratio of 1, the same above 1, and the fallback.
enum class Face { Tahoma, ScaledTahoma, Fallback };

QString wineTahomaFile()
{
    return QDir(ui::defaultTahomaDirectory()).filePath(QStringLiteral("tahoma.ttf"));
}

} // namespace

Q_DECLARE_METATYPE(Face)

class WindowFontTest : public QObject
{
    Q_OBJECT

private:
    bool m_systemHasTahoma = false;
    QTemporaryDir m_emptyFolder;
    // The window as its definition lays it out, before any font is set or any label sized.
    QWidget m_designed;
    Ui::TQorGemwrightMainForm m_controls;
    QList<ui::CaptionRoom> m_designedRooms;

    // Why the face cannot be had on this machine, or null when it can.
    const char *unavailable(Face face) const
    {
        if (face != Face::Fallback) {
            return m_systemHasTahoma || QFileInfo::exists(wineTahomaFile())
                       ? nullptr
                       : "no Tahoma here: install fonts-wine";
        }
        return m_systemHasTahoma ? "Tahoma is a system font here, so there is no fallback to see"
                                 : nullptr;
    }

    QFont fontFor(Face face) const
    {
        if (face == Face::Fallback)
            return ui::windowFont(m_designedRooms, m_emptyFolder.path());
        const QFont tahomaFont = ui::windowFont(m_designedRooms);
        return face == Face::ScaledTahoma ? ui::fontForDevicePixelRatio(tahomaFont, 2) : tahomaFont;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Looked at before anything of ours registers Tahoma as an application font.
        m_systemHasTahoma = QFontDatabase::families().contains(ui::windowFontFamily());
        QVERIFY(m_emptyFolder.isValid());
        m_controls.setupUi(&m_designed);
        m_designedRooms = ui::captionRooms(m_designed);
    }

    // Runs first on purpose: once the default folder is registered, Tahoma would resolve anyway.
    void tahoma_is_registered_from_the_folder_given()
    {
        if (m_systemHasTahoma || !QFileInfo::exists(wineTahomaFile())) {
            QSKIP("needs Wine's tahoma.ttf and no system Tahoma");
        }
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(wineTahomaFile(), folder.filePath(QStringLiteral("tahoma.ttf"))));

        const QFontInfo resolved(ui::windowFont(m_designedRooms, folder.path()));
        QCOMPARE(resolved.family(), ui::windowFontFamily());
        QCOMPARE(resolved.pixelSize(), ui::kWindowFontPixelSize);
    }

    void tahoma_resolves_at_eleven_pixels_from_wines_fonts()
    {
        if (const char *reason = unavailable(Face::Tahoma)) {
            QSKIP(reason);
        }
        const QFont tahomaFont = fontFor(Face::Tahoma);
        const QFontInfo resolved(tahomaFont);
        QCOMPARE(resolved.family(), ui::windowFontFamily());
        QCOMPARE(resolved.pixelSize(), ui::kWindowFontPixelSize);
    }

    void fallback_size_follows_the_room_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expectedPixelSize");

        // "Weapon damage (min-max)" needs some 150 pixels in DejaVu Sans at 11.
        QTest::newRow("ample room keeps Tahoma's 11 pixels") << 400 << ui::kWindowFontPixelSize;
        QTest::newRow("no room goes no smaller than the floor")
            << 10 << ui::kSmallestFallbackPixelSize;
    }

    void fallback_size_follows_the_room()
    {
        QFETCH(int, width);
        QFETCH(int, expectedPixelSize);
        if (const char *reason = unavailable(Face::Fallback)) {
            QSKIP(reason);
        }
        const QList<ui::CaptionRoom> rooms = {
            {QStringLiteral("Weapon damage (min-max)"), width, kLabelHeight}};
        const QFont fallbackFont = ui::windowFont(rooms, m_emptyFolder.path());
        QVERIFY(ui::fallbackFontFamilies().contains(QFontInfo(fallbackFont).family()));
        QCOMPARE(QFontInfo(fallbackFont).pixelSize(), expectedPixelSize);
    }

    // Every caption of the layout, drawn in the window's font, within the width the layout gives
    // it: a label's designed width, the part of a check box's width right of its square.
    void captions_keep_within_their_designed_width_data()
    {
        QTest::addColumn<Face>("face");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("designedWidth");

        struct Row {
            QString control;
            int designedWidth;
        };
        QList<Row> rows = {
            {QStringLiteral("lblCurrentDex"), 45},     {QStringLiteral("lblCurrentCC"), 14},
            {QStringLiteral("LblCurrentCD"), 14},      {QStringLiteral("lblCurrentElemental"), 46},
            {QStringLiteral("lblcurrentWeapon"), 132}, {QStringLiteral("lblCurrentAPS"), 19},
            {QStringLiteral("lblSreenDPS"), 72}};
        const char *const lossStems[] = {"lblChangeDex", "lblChangeCC", "lblChangeCD",
                                         "lblChangeElemental", "lblChangeMinMax"};
        const char *const rollBoxStems[] = {"cbDexRing", "cbCCRing", "cbCDRing", "cbElementalRing",
                                            "cbMinMaxRing"};
        for (int item = 1; item <= 3; ++item) {
            for (const char *stem : lossStems)
                rows.append({QString::fromLatin1(stem) + QString::number(item), 18});
            rows.append(
                {QStringLiteral("cbSocketRing") + QString::number(item), kSocketCheckBoxWidth});
            for (const char *stem : rollBoxStems)
                rows.append(
                    {QString::fromLatin1(stem) + QString::number(item), kItemCheckBoxWidth});
        }
        for (const auto &[faceName, face] :
             {std::pair{"Tahoma", Face::Tahoma}, std::pair{"fallback", Face::Fallback}}) {
            for (const Row &row : rows) {
                QTest::addRow("%s: %s", faceName, qPrintable(row.control))
                    << face << row.control << row.designedWidth;
            }
        }
    }

    void captions_keep_within_their_designed_width()
    {
        QFETCH(Face, face);
        QFETCH(QString, control);
        QFETCH(int, designedWidth);

        if (const char *reason = unavailable(face)) {
            QSKIP(reason);
        }
        // A fresh copy of the designed window in the face, its labels sized as the window sizes
        // them.
        QWidget window;
        Ui::TQorGemwrightMainForm controls;
        controls.setupUi(&window);
        window.setFont(fontFor(face));
        auto *widget = window.findChild<QWidget *>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->width(), designedWidth);

        if (auto *label = qobject_cast<QLabel *>(widget)) {
            TQorGemwrightMainForm::fitLabelToCaption(label);
            QVERIFY2(
                label->width() <= designedWidth,
                qPrintable(
                    QStringLiteral("\"%1\" takes %2 px").arg(label->text()).arg(label->width())));
            return;
        }
        auto *box = qobject_cast<QCheckBox *>(widget);
        QVERIFY(box != nullptr);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect captionRect =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        QVERIFY(captionRect.right() < designedWidth);
        const int captionWidth = QFontMetrics(box->font()).horizontalAdvance(box->text());
        QVERIFY2(captionWidth <= captionRect.width(),
                 qPrintable(QStringLiteral("\"%1\" takes %2 px of %3")
                                .arg(box->text())
                                .arg(captionWidth)
                                .arg(captionRect.width())));
    }

    void captions_measure_as_the_layout_was_drawn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("designedWidth");

        QTest::newRow("Dexterity label") << QStringLiteral("Dexterity") << 45;
        QTest::newRow("CC label") << QStringLiteral("CC") << 14;
        QTest::newRow("CD label") << QStringLiteral("CD") << 14;
        QTest::newRow("Elemental label") << QStringLiteral("Elemental") << 46;
        QTest::newRow("weapon damage label") << QStringLiteral("Weapon damage (min-max)") << 132;
        QTest::newRow("APS label") << QStringLiteral("APS") << 19;
        QTest::newRow("screen DPS label") << QStringLiteral("SreenDPS: N/A") << 72;
        QTest::newRow("loss label") << QStringLiteral("N/A") << 18;
    }

    void captions_measure_as_the_layout_was_drawn()
    {
        QFETCH(QString, caption);
        QFETCH(int, designedWidth);

        if (const char *reason = unavailable(Face::Tahoma)) {
            QSKIP(reason);
        }
        const QFont tahomaFont = fontFor(Face::Tahoma);
        const int width = QFontMetrics(tahomaFont).horizontalAdvance(caption);
        QVERIFY2(qAbs(width - designedWidth) <= kWidthSlack,
                 qPrintable(QStringLiteral("%1 px, drawn as %2 px").arg(width).arg(designedWidth)));
    }

    // The widest label of the top row must not spill past its drawn width towards "APS".
    void weapon_damage_caption_fits_its_132_pixels()
    {
        constexpr int kWeaponLabelWidth = 132;
        if (const char *reason = unavailable(Face::Tahoma)) {
            QSKIP(reason);
        }
        const QFont tahomaFont = fontFor(Face::Tahoma);
        const int width =
            QFontMetrics(tahomaFont).horizontalAdvance(QStringLiteral("Weapon damage (min-max)"));
        QVERIFY2(width <= kWeaponLabelWidth, qPrintable(QStringLiteral("%1 px").arg(width)));
    }

    void captions_stay_clear_of_the_next_control_data()
    {
        QTest::addColumn<Face>("face");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("room");

        struct Row {
            const char *name;
            QString caption;
            int room;
        };
        // Room is the distance to the next control's left edge in the same row, or the caption
        // area of a check box or group box.
        const Row rows[] = {
            {"Dexterity label", QStringLiteral("Dexterity"), 89 - 16},
            {"CC label", QStringLiteral("CC"), 143 - 89},
            {"CD label", QStringLiteral("CD"), 206 - 143},
            {"Elemental label", QStringLiteral("Elemental"), 272 - 206},
            {"weapon damage label", QStringLiteral("Weapon damage (min-max)"), 425 - 272},
            {"APS label", QStringLiteral("APS"), 520 - 425},
            {"screen DPS label", QStringLiteral("SreenDPS: N/A"), kCurrentValuesGroupWidth - 520},
            {"Dexterity check box", QStringLiteral("Dexterity"),
             kItemCheckBoxWidth - kCheckIndicatorAndGap},
            {"Elemental check box", QStringLiteral("Elemental"),
             kItemCheckBoxWidth - kCheckIndicatorAndGap},
            {"min-max check box", QStringLiteral("min-max"),
             kItemCheckBoxWidth - kCheckIndicatorAndGap},
            {"socket check box", QStringLiteral("Add a socket"),
             kSocketCheckBoxWidth - kCheckIndicatorAndGap},
            {"current values group", QStringLiteral("Current values (including jewelry)"),
             kCurrentValuesGroupWidth - 2 * kGroupCaptionMargin},
        };
        for (const auto &[faceName, face] :
             {std::pair{"Tahoma", Face::Tahoma}, std::pair{"scaled Tahoma", Face::ScaledTahoma},
              std::pair{"fallback", Face::Fallback}}) {
            for (const Row &row : rows) {
                QTest::addRow("%s: %s", faceName, row.name) << face << row.caption << row.room;
            }
        }
    }

    void captions_stay_clear_of_the_next_control()
    {
        QFETCH(Face, face);
        QFETCH(QString, caption);
        QFETCH(int, room);

        if (const char *reason = unavailable(face)) {
            QSKIP(reason);
        }
        const QFont font = fontFor(face);
        const qreal width = QFontMetricsF(font).horizontalAdvance(caption);
        QVERIFY2(width <= room,
                 qPrintable(QStringLiteral("%1 px in %2 px of room").arg(width).arg(room)));
    }

    void lines_fit_the_13_pixel_labels_data()
    {
        QTest::addColumn<Face>("face");
        QTest::newRow("Tahoma") << Face::Tahoma;
        QTest::newRow("scaled Tahoma") << Face::ScaledTahoma;
        QTest::newRow("fallback") << Face::Fallback;
    }

    void lines_fit_the_13_pixel_labels()
    {
        QFETCH(Face, face);
        if (const char *reason = unavailable(face)) {
            QSKIP(reason);
        }
        const QFont font = fontFor(face);
        QVERIFY(QFontMetrics(font).height() <= kLabelHeight);
    }
};

int main(int argc, char *argv[])
{
    // Offscreen unless the test command chose a platform, e.g. xcb under Xvfb.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    WindowFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_font_test.moc"
