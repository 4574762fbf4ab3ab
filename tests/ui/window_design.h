// The main window as designed, written out once for every window test: each control's kind,
// parent, place and size, its caption, and what it shows when the window starts.
#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace window_design
{

inline const QString kFormName = QStringLiteral("QorGemwrightMainForm");
inline const QString kFormCaption = QStringLiteral("Demon Hunter Gemwright");
// The client area, which the user cannot resize.
inline constexpr QSize kClientSize(667, 483);
inline const QString kCurrentValues = QStringLiteral("grpCurrentValues");

// What the window's definition holds for one control.
struct ControlDesign {
    QString name;
    QString kind; // the class name
    QString parent;
    QRect geometry;
    QString caption;      // label, check box, group box: caption; memo: its placeholder text
    QString text;         // spin and masked fields: the shown text
    int minValue = 0;     // spin fields
    int maxValue = 0;     // spin fields
    QString editMask;     // masked fields
    QStringList entries;  // CC lists
    int chosenEntry = -1; // CC lists: the entry chosen at start
    bool checked = false; // check boxes
};

namespace detail
{

inline ControlDesign control(const QString &name, const char *kind, const QString &parent,
                             QRect geometry, const QString &caption = {})
{
    ControlDesign d;
    d.name = name;
    d.kind = QString::fromLatin1(kind);
    d.parent = parent;
    d.geometry = geometry;
    d.caption = caption;
    return d;
}

inline ControlDesign group(const char *name, int x, int y, int w, int h, const char *caption)
{
    return control(QString::fromLatin1(name), "QGroupBox", kFormName, QRect(x, y, w, h),
                   QString::fromLatin1(caption));
}

inline ControlDesign label(const QString &name, const QString &parent, int x, int y, int w, int h,
                           const char *caption)
{
    return control(name, "QLabel", parent, QRect(x, y, w, h), QString::fromLatin1(caption));
}

inline ControlDesign spin(const QString &name, const QString &parent, int x, int y, int w, int h,
                          int minValue, int maxValue, const char *text)
{
    ControlDesign d = control(name, "TSpinEdit", parent, QRect(x, y, w, h));
    d.minValue = minValue;
    d.maxValue = maxValue;
    d.text = QString::fromLatin1(text);
    return d;
}

inline ControlDesign masked(const char *name, int x, int y, int w, int h, const char *mask,
                            const char *text)
{
    ControlDesign d =
        control(QString::fromLatin1(name), "TMaskEdit", kCurrentValues, QRect(x, y, w, h));
    d.editMask = QString::fromLatin1(mask);
    d.text = QString::fromLatin1(text);
    return d;
}

inline ControlDesign checkBox(const QString &name, const QString &parent, int x, int y, int w,
                              int h, const char *caption, bool checked)
{
    ControlDesign d =
        control(name, "QCheckBox", parent, QRect(x, y, w, h), QString::fromLatin1(caption));
    d.checked = checked;
    return d;
}

inline ControlDesign list(const QString &name, const QString &parent, int x, int y, int w, int h,
                          const QStringList &entries, int chosenEntry)
{
    ControlDesign d = control(name, "QComboBox", parent, QRect(x, y, w, h));
    d.entries = entries;
    d.chosenEntry = chosenEntry;
    return d;
}

} // namespace detail

// Every designed control in the window's order: the frames, the report and the picture, the
// current values, then each item's controls, Ring 1 first. The input controls among them come in
// the order Tab visits them.
inline const std::vector<ControlDesign> &controls()
{
    using namespace detail;
    static const std::vector<ControlDesign> all = [] {
        const QString current = kCurrentValues;
        std::vector<ControlDesign> d;
        d.push_back(group("grpCurrentValues", 0, 0, 663, 81, "Current values (including jewelry)"));
        d.push_back(group("grpRing1", 0, 87, 217, 234, "Ring 1"));
        d.push_back(group("grpRing2", 224, 87, 217, 234, "Ring 2"));
        d.push_back(group("grpAmulet", 447, 87, 217, 234, "Amulet"));
        d.push_back(detail::control(QStringLiteral("MemoResult"), "QPlainTextEdit", kFormName,
                                    QRect(0, 327, 441, 146), QStringLiteral("(Result)")));
        d.push_back(detail::control(QStringLiteral("Image1"), "QLabel", kFormName,
                                    QRect(447, 327, 212, 146)));

        d.push_back(label(QStringLiteral("lblCurrentDex"), current, 16, 25, 45, 13, "Dexterity"));
        d.push_back(label(QStringLiteral("lblCurrentCC"), current, 89, 25, 14, 13, "CC"));
        d.push_back(label(QStringLiteral("LblCurrentCD"), current, 143, 25, 14, 13, "CD"));
        d.push_back(
            label(QStringLiteral("lblCurrentElemental"), current, 206, 25, 46, 13, "Elemental"));
        d.push_back(label(QStringLiteral("lblcurrentWeapon"), current, 272, 25, 132, 13,
                          "Weapon damage (min-max)"));
        d.push_back(label(QStringLiteral("lblCurrentAPS"), current, 425, 25, 19, 13, "APS"));
        d.push_back(
            label(QStringLiteral("lblSreenDPS"), current, 520, 43, 72, 13, "SreenDPS: N/A"));
        d.push_back(spin(QStringLiteral("seCurrentDex"), current, 16, 40, 65, 22, 0, 0, "8000"));
        d.push_back(masked("edtCurrentCC", 89, 40, 44, 21, "90.0;1;_", "50.0"));
        d.push_back(spin(QStringLiteral("seCurrentCD"), current, 143, 40, 50, 22, 50, 1000, "300"));
        d.push_back(
            spin(QStringLiteral("seCurrentElemental"), current, 206, 40, 50, 22, 0, 150, "40"));
        d.push_back(spin(QStringLiteral("seCurrentMin"), current, 272, 40, 50, 22, 0, 0, "2100"));
        d.push_back(spin(QStringLiteral("seCurrentMax"), current, 328, 40, 50, 22, 0, 0, "2500"));
        d.push_back(masked("edtCurrentAPS", 425, 40, 43, 21, "9.000;1;_", "1.460"));

        const char *groups[] = {"grpRing1", "grpRing2", "grpAmulet"};
        for (int item = 1; item <= 3; ++item) {
            const bool amulet = item == 3;
            const QString p = QString::fromLatin1(groups[item - 1]);
            const auto n = [item](const char *stem) {
                return QString::fromLatin1(stem) + QString::number(item);
            };
            d.push_back(checkBox(n("cbSocketRing"), p, 16, 24, 175, 17, "Add a socket", true));
            d.push_back(checkBox(n("cbDexRing"), p, 16, 57, 68, 17, "Dexterity", true));
            d.push_back(spin(n("seDexRing"), p, 90, 55, 54, 22, 100, amulet ? 750 : 500,
                             amulet ? "750" : "500"));
            d.push_back(checkBox(n("cbCCRing"), p, 16, 85, 68, 17, "CC", true));
            d.push_back(list(n("seCCRing"), p, 90, 83, 54, 21,
                             amulet ? QStringList{QStringLiteral("8"), QStringLiteral("8.5"),
                                                  QStringLiteral("9.0"), QStringLiteral("9.5"),
                                                  QStringLiteral("10")}
                                    : QStringList{QStringLiteral("4.0"), QStringLiteral("4.5"),
                                                  QStringLiteral("5.0"), QStringLiteral("5.5"),
                                                  QStringLiteral("6.0")},
                             4));
            d.push_back(checkBox(n("cbCDRing"), p, 16, 113, 68, 17, "CD", true));
            d.push_back(spin(n("seCDRing"), p, 90, 111, 54, 22, amulet ? 50 : 10, amulet ? 100 : 50,
                             amulet ? "100" : "50"));
            d.push_back(checkBox(n("cbElementalRing"), p, 16, 141, 68, 17, "Elemental", item != 2));
            d.push_back(spin(n("seElementalRing"), p, 90, 139, 54, 22, 10, 20, "20"));
            d.push_back(checkBox(n("cbMinMaxRing"), p, 16, 169, 68, 17, "min-max", false));
            d.push_back(spin(n("seMinRing"), p, 90, 167, 54, 22, 0, 0, "50"));
            d.push_back(spin(n("seMaxRing"), p, 90, 195, 54, 22, 0, 0, "100"));
            d.push_back(label(n("lblChangeDex"), p, 154, 58, 18, 13, "N/A"));
            d.push_back(label(n("lblChangeCC"), p, 154, 86, 18, 13, "N/A"));
            d.push_back(label(n("lblChangeCD"), p, 154, 114, 18, 13, "N/A"));
            d.push_back(label(n("lblChangeElemental"), p, 154, 142, 18, 13, "N/A"));
            d.push_back(label(n("lblChangeMinMax"), p, 154, 170, 18, 13, "N/A"));
        }
        return d;
    }();
    return all;
}

// The designed control of that name, or null when the design has none.
inline const ControlDesign *find(const QString &name)
{
    static const QHash<QString, const ControlDesign *> byName = [] {
        QHash<QString, const ControlDesign *> names;
        for (const ControlDesign &d : controls())
            names.insert(d.name, &d);
        return names;
    }();
    return byName.value(name, nullptr);
}

// The designed control of that name; a name the design lacks ends the test run, since it is a
// mistake in the test itself.
inline const ControlDesign &control(const QString &name)
{
    const ControlDesign *d = find(name);
    if (d == nullptr)
        qFatal("the window's design has no control %s", qPrintable(name));
    return *d;
}

// The controls that take the user's input: the value fields, the CC lists and the check boxes.
inline bool isInput(const ControlDesign &d)
{
    return d.kind == QLatin1String("TSpinEdit") || d.kind == QLatin1String("TMaskEdit") ||
           d.kind == QLatin1String("QComboBox") || d.kind == QLatin1String("QCheckBox");
}

// The input controls in the order Tab visits them.
inline QStringList tabOrder()
{
    QStringList order;
    for (const ControlDesign &d : controls()) {
        if (isInput(d))
            order << d.name;
    }
    return order;
}

} // namespace window_design
