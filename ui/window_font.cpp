// Registers Wine's Tahoma with Qt and builds the window font, or measures the fallback when it is
// missing.
#include "ui/window_font.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

namespace ui
{

namespace
{

// The regular face alone: the window draws no bold text, and registering a face is not free
// (fontconfig reads every glyph's coverage, about 0.6 ms of the start-up for the bold one).
QString tahomaFileName()
{
    return QStringLiteral("tahoma.ttf");
}

// Asked before any registration of ours, so an application font added from some folder is never
// mistaken for a system one.
bool systemHasTahoma()
{
    static const bool present = QFontDatabase::families().contains(windowFontFamily());
    return present;
}

// Whether `directory` gave us Tahoma; remembered per folder so each file is registered once.
bool registerTahomaFrom(const QString &directory)
{
    static QHash<QString, bool> registered;
    const QString key = QDir::cleanPath(QDir(directory).absolutePath());
    if (const auto known = registered.constFind(key); known != registered.constEnd()) {
        return known.value();
    }
    const QString path = QDir(key).filePath(tahomaFileName());
    bool found = false;
    if (QFileInfo::exists(path)) {
        const int id = QFontDatabase::addApplicationFont(path);
        found = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(windowFontFamily());
    }
    registered.insert(key, found);
    return found;
}

// A ratio above 1 stands for every such ratio: the unhinted outlines drawn there have the same
// advances at any of them.
constexpr qreal kScaledRatio = 2.0;

// The largest size, and at that size the first face, that keeps every caption in its room; Tahoma
// is 11 pixels, so no fallback is larger.
QFont fallback(const QList<CaptionRoom> &captions)
{
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &family : fallbackFontFamilies()) {
        if (installed.contains(family))
            families << family;
    }
    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!families.contains(systemFamily))
        families << systemFamily;

    for (int pixelSize = kWindowFontPixelSize; pixelSize >= kSmallestFallbackPixelSize;
         --pixelSize) {
        for (const QString &family : families) {
            QFont font(family);
            font.setPixelSize(pixelSize);
            if (captionsFit(font, captions))
                return font;
        }
    }
    QFont font(families.constFirst());
    font.setPixelSize(kSmallestFallbackPixelSize);
    return font;
}

} // namespace

QString windowFontFamily()
{
    return QStringLiteral("Tahoma");
}

QStringList fallbackFontFamilies()
{
    // DejaVu Sans comes with every Debian desktop; its condensed cut, where installed, keeps a
    // pixel more of height in the same widths.
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Condensed")};
}

QString defaultTahomaDirectory()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

QList<CaptionRoom> captionRooms(const QWidget &window)
{
    QList<CaptionRoom> rooms;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            rooms.append({label->text(), label->width(), label->height()});
    }
    for (const QCheckBox *box : window.findChildren<QCheckBox *>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect caption =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        rooms.append({box->text(), caption.width(), caption.height()});
    }
    return rooms;
}

bool captionsFit(const QFont &font, const QList<CaptionRoom> &captions)
{
    for (const qreal ratio : {qreal{1}, kScaledRatio}) {
        const QFontMetricsF metrics(fontForDevicePixelRatio(font, ratio));
        for (const CaptionRoom &room : captions) {
            if (metrics.horizontalAdvance(room.caption) > room.width ||
                metrics.height() > room.height)
                return false;
        }
    }
    return true;
}

std::optional<QFont> tahomaFont(const QString &tahomaDirectory)
{
    if (!systemHasTahoma() && !registerTahomaFrom(tahomaDirectory))
        return std::nullopt;
    QFont font(windowFontFamily());
    font.setPixelSize(kWindowFontPixelSize);
    return fontForDevicePixelRatio(font, 1);
}

QFont windowFont(const QList<CaptionRoom> &captions, const QString &tahomaDirectory)
{
    if (std::optional<QFont> font = tahomaFont(tahomaDirectory))
        return *font;
    return fallback(captions);
}

QFont windowFont(const QWidget &window, const QString &tahomaDirectory)
{
    if (std::optional<QFont> font = tahomaFont(tahomaDirectory))
        return *font;
    return fallback(captionRooms(window));
}

QFont fontForDevicePixelRatio(QFont font, qreal devicePixelRatio)
{
    const bool unscaled = qFuzzyCompare(devicePixelRatio, qreal{1});
    if (unscaled && font.family() == windowFontFamily()) {
        // Unsmoothed, fully hinted Tahoma at 11 pixels comes from the font's hand-tuned bitmaps,
        // whose advances are the ones the layout was measured in ("Weapon damage (min-max)" is
        // 132 pixels). Smoothed outlines come out 3 to 10 % wider, depending on the hinting, and
        // would crowd the labels of the top row.
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        return font;
    }
    // Above a ratio of 1 there are pixels enough for smooth outlines, and without hinting the
    // glyphs keep their outline advances: hinting rounds them to whole pixels of the unscaled
    // size, which at a ratio like 1.5 land on half device pixels and gape ("-14. 29%").
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(unscaled ? QFont::PreferDefaultHinting : QFont::PreferNoHinting);
    return font;
}

} // namespace ui
