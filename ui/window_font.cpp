// Registers Wine's Tahoma with Qt and builds the window font, or the fallback when it is missing.
#include "ui/window_font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace ui
{

namespace
{

// Regular and bold; the window uses only the regular face, the bold one costs nothing to add.
const QStringList &tahomaFileNames()
{
    static const QStringList names = {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")};
    return names;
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
    bool found = false;
    for (const QString &name : tahomaFileNames()) {
        const QString path = QDir(key).filePath(name);
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(windowFontFamily())) {
            found = true;
        }
    }
    registered.insert(key, found);
    return found;
}

QFont tahoma()
{
    QFont font(windowFontFamily());
    font.setPixelSize(kWindowFontPixelSize);
    // Unsmoothed, fully hinted Tahoma at 11 pixels comes from the font's hand-tuned bitmaps, whose
    // advances are the ones the layout was measured in ("Weapon damage (min-max)" is 132 pixels).
    // Smoothed outlines come out 3 to 10 % wider, depending on the hinting, and would crowd the
    // labels of the top row.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont fallback()
{
    // One pixel smaller than Tahoma because DejaVu Sans is wider; at 10 pixels its line height
    // is 11, the same as Tahoma's, so the 13-pixel labels keep their text whole.
    QFont font(fallbackFontFamily());
    font.setPixelSize(kFallbackFontPixelSize);
    return font;
}

} // namespace

QString windowFontFamily()
{
    return QStringLiteral("Tahoma");
}

QString fallbackFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString defaultTahomaDirectory()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

QFont windowFont()
{
    return windowFont(defaultTahomaDirectory());
}

QFont windowFont(const QString &tahomaDirectory)
{
    if (systemHasTahoma() || registerTahomaFrom(tahomaDirectory)) {
        return tahoma();
    }
    return fallback();
}

} // namespace ui
