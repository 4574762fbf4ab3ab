// The window font: Tahoma from Wine's files with the layout's caption widths, else a fallback
// measured so that every caption of the layout keeps within its designed width.
#include "ui/Unit1.h"
#include "ui/window_font.h"
#include "waiting.h"
#include "window_design.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

using window_design::ControlDesign;

// Labels size themselves to their captions, so a pixel or two off the drawn layout is harmless.
constexpr int kWidthSlack = 2;
// A check box's square and the gap before its caption in the classic look: 13 + 4 pixels.
constexpr int kCheckIndicatorAndGap = 17;
// The group box frame on either side of its caption.
constexpr int kGroupCaptionMargin = 8;

// Set for a fresh process of this binary that only resolves the window font with Tahoma looked
// for in the folder named, prints the family and the pixel size, and ends.
const char *const kFreshFontFolderVariable = "GEMWRIGHT_FONT_TEST_TAHOMA_FOLDER";

// Tahoma as drawn at a device pixel ratio of 1, the same above 1, and the fallback.
enum class Face { Tahoma, ScaledTahoma, Fallback };

QString wineTahomaFile()
{
    return QDir(ui::defaultTahomaDirectory()).filePath(QStringLiteral("tahoma.ttf"));
}

bool isCaptionedLabel(const ControlDesign &d)
{
    return d.kind == QLatin1String("QLabel") && !d.caption.isEmpty();
}

// The designed labels with a caption and the designed check boxes, in the window's order.
std::vector<ControlDesign> captionedControls()
{
    std::vector<ControlDesign> captioned;
    for (const ControlDesign &d : window_design::controls()) {
        if (isCaptionedLabel(d) || d.kind == QLatin1String("QCheckBox"))
            captioned.push_back(d);
    }
    return captioned;
}

// The height of the layout's captioned labels, the lowest of them where they differed.
int designedLabelHeight()
{
    int height = 0;
    for (const ControlDesign &d : window_design::controls()) {
        if (isCaptionedLabel(d) && (height == 0 || d.geometry.height() < height))
            height = d.geometry.height();
    }
    return height;
}

// The room a caption of the current values has: up to the next caption's left edge in the row,
// the last one up to the frame's right edge.
std::vector<std::pair<ControlDesign, int>> currentValueCaptionRooms()
{
    std::vector<ControlDesign> labels;
    for (const ControlDesign &d : window_design::controls()) {
        if (isCaptionedLabel(d) && d.parent == window_design::kCurrentValues)
            labels.push_back(d);
    }
    std::sort(labels.begin(), labels.end(), [](const ControlDesign &a, const ControlDesign &b) {
        return a.geometry.left() < b.geometry.left();
    });
    const int frameWidth = window_design::control(window_design::kCurrentValues).geometry.width();
    std::vector<std::pair<ControlDesign, int>> rooms;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int end = i + 1 < labels.size() ? labels[i + 1].geometry.left() : frameWidth;
        rooms.emplace_back(labels[i], end - labels[i].geometry.left());
    }
    return rooms;
}

// Prints the window font's family and pixel size as a fresh process of this binary resolves them:
// Tahoma looked for in `folder` only, where no earlier call has registered it from elsewhere.
int printFreshWindowFont(const QString &folder)
{
    QWidget designed;
    Ui::TQorGemwrightMainForm controls;
    controls.setupUi(&designed);
    const QFontInfo resolved(ui::windowFont(ui::captionRooms(designed), folder));
    QTextStream(stdout) << resolved.family() << u'\n' << resolved.pixelSize() << u'\n';
    return 0;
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

    void tahoma_is_registered_from_the_folder_given_data()
    {
        QTest::addColumn<bool>("holdsTahoma");
        QTest::newRow("a folder holding tahoma.ttf") << true;
        QTest::newRow("a folder without it") << false;
    }

    // Seen from a fresh process of this binary: in this one an earlier test may have registered
    // Tahoma from Wine's folder already, and then it would resolve whatever the folder held.
    void tahoma_is_registered_from_the_folder_given()
    {
        QFETCH(bool, holdsTahoma);
        if (m_systemHasTahoma) {
            QSKIP("Tahoma is a system font here, so every folder gives it");
        }
        if (holdsTahoma && !QFileInfo::exists(wineTahomaFile())) {
            QSKIP("no Tahoma here: install fonts-wine");
        }
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (holdsTahoma) {
            QVERIFY(QFile::copy(wineTahomaFile(), folder.filePath(QStringLiteral("tahoma.ttf"))));
        }

        QProcess fresh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFreshFontFolderVariable), folder.path());
        fresh.setProcessEnvironment(environment);
        fresh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fresh.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(fresh.waitForStarted(-1), qPrintable(fresh.errorString()));
        QVERIFY(fresh.waitForFinished(-1));
        QCOMPARE(fresh.exitStatus(), QProcess::NormalExit);
        QCOMPARE(fresh.exitCode(), 0);
        const QStringList printed =
            QString::fromUtf8(fresh.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 2);
        const QString family = printed.at(0);
        const int pixelSize = printed.at(1).toInt();

        if (holdsTahoma) {
            QCOMPARE(family, ui::windowFontFamily());
            QCOMPARE(pixelSize, ui::kWindowFontPixelSize);
        } else {
            QVERIFY2(family != ui::windowFontFamily(), qPrintable(family));
            QVERIFY(pixelSize >= ui::kSmallestFallbackPixelSize);
            QVERIFY(pixelSize <= ui::kWindowFontPixelSize);
        }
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
            {QStringLiteral("Weapon damage (min-max)"), width, designedLabelHeight()}};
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

        for (const auto &[faceName, face] :
             {std::pair{"Tahoma", Face::Tahoma}, std::pair{"fallback", Face::Fallback}}) {
            for (const ControlDesign &d : captionedControls()) {
                QTest::addRow("%s: %s", faceName, qPrintable(d.name))
                    << face << d.name << d.geometry.width();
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

        // Each caption once: the fifteen loss labels share theirs.
        QSet<QString> captions;
        for (const ControlDesign &d : window_design::controls()) {
            if (isCaptionedLabel(d) && !captions.contains(d.caption)) {
                captions << d.caption;
                QTest::newRow(qPrintable(d.name)) << d.caption << d.geometry.width();
            }
        }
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
    void weapon_damage_caption_fits_its_drawn_width()
    {
        const ControlDesign &weapon = window_design::control(QStringLiteral("lblcurrentWeapon"));
        if (const char *reason = unavailable(Face::Tahoma)) {
            QSKIP(reason);
        }
        const QFont tahomaFont = fontFor(Face::Tahoma);
        const int width = QFontMetrics(tahomaFont).horizontalAdvance(weapon.caption);
        QVERIFY2(width <= weapon.geometry.width(),
                 qPrintable(QStringLiteral("%1 px of %2").arg(width).arg(weapon.geometry.width())));
    }

    void captions_stay_clear_of_the_next_control_data()
    {
        QTest::addColumn<Face>("face");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("room");

        struct Row {
            QString control;
            QString caption;
            int room;
        };
        // Room is the distance to the next caption's left edge in the same row, or the caption
        // area of a check box or group box; each check box caption once.
        std::vector<Row> rows;
        for (const auto &[label, room] : currentValueCaptionRooms())
            rows.push_back({label.name, label.caption, room});
        QSet<QString> boxCaptions;
        for (const ControlDesign &d : window_design::controls()) {
            if (d.kind == QLatin1String("QCheckBox") && !boxCaptions.contains(d.caption)) {
                boxCaptions << d.caption;
                rows.push_back({d.name, d.caption, d.geometry.width() - kCheckIndicatorAndGap});
            } else if (d.kind == QLatin1String("QGroupBox")) {
                rows.push_back({d.name, d.caption, d.geometry.width() - 2 * kGroupCaptionMargin});
            }
        }
        for (const auto &[faceName, face] :
             {std::pair{"Tahoma", Face::Tahoma}, std::pair{"scaled Tahoma", Face::ScaledTahoma},
              std::pair{"fallback", Face::Fallback}}) {
            for (const Row &row : rows) {
                QTest::addRow("%s: %s", faceName, qPrintable(row.control))
                    << face << row.caption << row.room;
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
        QVERIFY(QFontMetrics(font).height() <= designedLabelHeight());
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    // Offscreen unless the test command chose a platform, e.g. xcb under Xvfb.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kFreshFontFolderVariable)) {
        ui::endProgram(printFreshWindowFont(qEnvironmentVariable(kFreshFontFolderVariable)));
    }
    waiting::runTests<WindowFontTest>(argc, argv);
}

#include "window_font_test.moc"
