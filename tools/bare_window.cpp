// A bare Qt window with Gemwright's 71 controls at the same positions and no logic: the yardstick
// for the program's start-up time and memory in tools/startup_bench.sh.
//
// Same kinds where Qt has them: group boxes, labels, check boxes, three drop-down lists, one
// plain-text box and a label for the picture; a plain line edit stands for each spin and masked
// field. No font of its own, no picture, no handlers, no recalculation: what it costs to start is
// what Qt costs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace
{

// The fixed size leaves a small border: the rightmost group ends at 447 + 217 = 664 and the report
// at 327 + 146 = 473.
constexpr int kClientWidth = 667;
constexpr int kClientHeight = 483;
// Sizes the group array and bounds its loop; the last index is the one filled as the amulet.
constexpr int kItems = 3;

// The text is a borrowed pointer, here to string literals that outlive every use. The rectangle is
// x, y, width, height relative to the parent widget.
struct Placed {
    const char *text;
    QRect geometry;
};

// The parent owns the new control and deletes it, so callers may drop the returned pointer. Any
// type with a constructor taking just a parent widget fits.
template <typename Control> Control *place(QWidget *parent, const QRect &geometry)
{
    auto *control = new Control(parent);
    control->setGeometry(geometry);
    return control;
}

// Adds 14 of the 71 controls. With the group box itself that makes 15; the three items give 18
// each, 54 in all, and the report and picture label are the last 2.
void addCurrentValues(QWidget *group)
{
    // Labels and fields don't pair by index: the weapon damage label spans two fields, at x 272
    // and 328, and the last label has none. The array sizes must match the lists, since a missing
    // entry would still compile and become an extra control without text or size.
    const std::array<Placed, 7> labels = {{{"Dexterity", {16, 25, 45, 13}},
                                           {"CC", {89, 25, 14, 13}},
                                           {"CD", {143, 25, 14, 13}},
                                           {"Elemental", {206, 25, 46, 13}},
                                           {"Weapon damage (min-max)", {272, 25, 132, 13}},
                                           {"APS", {425, 25, 19, 13}},
                                           {"ScreenDPS: 0.00", {520, 43, 72, 13}}}};
    const std::array<Placed, 7> fields = {{{"8000", {16, 40, 65, 22}},
                                           {"50.0", {89, 40, 44, 21}},
                                           {"300", {143, 40, 50, 22}},
                                           {"40", {206, 40, 50, 22}},
                                           {"2100", {272, 40, 50, 22}},
                                           {"2500", {328, 40, 50, 22}},
                                           {"1.460", {425, 40, 43, 21}}}};
    for (const Placed &label : labels)
        place<QLabel>(group, label.geometry)->setText(QString::fromLatin1(label.text));
    for (const Placed &field : fields)
        place<QLineEdit>(group, field.geometry)->setText(QString::fromLatin1(field.text));
}

// Adds 17 controls: 6 check boxes, 5 line edits, a list and 5 loss labels. The flag changes only
// two field texts and the list entries, so rings and amulet cost the same number of widgets.
void addItem(QWidget *group, bool amulet)
{
    const std::array<Placed, 6> boxes = {{{"Add a socket", {16, 24, 175, 17}},
                                          {"Dexterity", {16, 57, 68, 17}},
                                          {"CC", {16, 85, 68, 17}},
                                          {"CD", {16, 113, 68, 17}},
                                          {"Elemental", {16, 141, 68, 17}},
                                          {"min-max", {16, 169, 68, 17}}}};
    // No field sits at y 83 because the list takes the CC row. The min-max row has two fields, at
    // y 167 and 195.
    const std::array<Placed, 5> fields = {{{amulet ? "750" : "500", {90, 55, 54, 22}},
                                           {amulet ? "100" : "50", {90, 111, 54, 22}},
                                           {"20", {90, 139, 54, 22}},
                                           {"50", {90, 167, 54, 22}},
                                           {"100", {90, 195, 54, 22}}}};
    // One label for each check box but the socket one, 1 pixel lower than its box: 58 beside 57,
    // 86 beside 85.
    const std::array<QRect, 5> losses = {{{154, 58, 18, 13},
                                          {154, 86, 18, 13},
                                          {154, 114, 18, 13},
                                          {154, 142, 18, 13},
                                          {154, 170, 18, 13}}};
    for (const Placed &box : boxes)
        place<QCheckBox>(group, box.geometry)->setText(QString::fromLatin1(box.text));
    for (const Placed &field : fields)
        place<QLineEdit>(group, field.geometry)->setText(QString::fromLatin1(field.text));
    auto *list = place<QComboBox>(group, QRect(90, 83, 54, 21));
    list->addItems(
        amulet ? QStringList{QStringLiteral("8"), QStringLiteral("8.5"), QStringLiteral("9.0"),
                             QStringLiteral("9.5"), QStringLiteral("10")}
               : QStringList{QStringLiteral("4.0"), QStringLiteral("4.5"), QStringLiteral("5.0"),
                             QStringLiteral("5.5"), QStringLiteral("6.0")});
    // Selects the fifth and highest entry, "10" for the amulet or "6.0" for a ring, so both lists
    // need at least five entries.
    list->setCurrentIndex(4);
    for (const QRect &loss : losses)
        place<QLabel>(group, loss)->setText(QStringLiteral("-0.00%"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt needs the application object before any widget. Declared first, it is also destroyed
    // last, after the window and its children.
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Demon Hunter Gemwright"));
    window.setFixedSize(kClientWidth, kClientHeight);

    auto *current = place<QGroupBox>(&window, QRect(0, 0, 663, 81));
    current->setTitle(QStringLiteral("Current values (including jewelry)"));
    addCurrentValues(current);

    // The order matters: the amulet must stay last, as the loop recognises it by its index.
    const std::array<Placed, kItems> groups = {{{"Ring 1", {0, 87, 217, 234}},
                                                {"Ring 2", {224, 87, 217, 234}},
                                                {"Amulet", {447, 87, 217, 234}}}};
    for (int item = 0; item < kItems; ++item) {
        const Placed &placed = groups[static_cast<std::size_t>(item)];
        auto *group = place<QGroupBox>(&window, placed.geometry);
        group->setTitle(QString::fromLatin1(placed.text));
        addItem(group, item == kItems - 1);
    }

    auto *report = place<QPlainTextEdit>(&window, QRect(0, 327, 441, 146));
    // Read-only stops the user's edits, not the program's, so the text can still be set
    // afterwards.
    report->setReadOnly(true);
    report->setPlainText(QStringLiteral("(Result)"));
    place<QLabel>(&window, QRect(447, 327, 212, 146));

    // Shown only once all children exist, because a child added to a visible parent stays hidden
    // until shown itself.
    window.show();
    return QApplication::exec();
}
