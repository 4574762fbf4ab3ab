// The main window as designed (controls, defaults, tab order), and its InputView and ResultWriter.
#include "core/calculator.h"
#include "core/options.h"
#include "rules/form_result_writer.h"
#include "rules/form_view.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"
#include "tests/support/recording_writer.h"
#include "ui/Unit1.h"
#include "ui/error_box.h"
#include "ui/label_size.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "ui/window_controls.h"
#include "ui/window_font.h"
#include "ui/window_scale.h"
#include "waiting.h"
#include "window_design.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace
{

using core::ItemSlot;

using window_design::ControlDesign;

// The controls the start-up recalculation writes into: the report box and the result labels.
bool isResultControl(const QString &name)
{
    // Matches the two fixed names and the lblChange prefix, which the fifteen loss labels share.
    // With lblSreenDPS that makes sixteen labels, plus the report box. A new result control that
    // fits none of these would be tested as if its designed caption had to survive start-up.
    return name == QStringLiteral("MemoResult") || name == QStringLiteral("lblSreenDPS") ||
           name.startsWith(QStringLiteral("lblChange"));
}

// The width a label that sizes to its caption takes; text layout may round up by a pixel.
bool widthFollowsCaption(const QLabel *label)
{
    // Takes the label's own font and present text, so it holds for rewritten result labels as well
    // as fixed captions. With an advance of 60 pixels, widths of 60 and 61 pass, while 59 would
    // cut the text and 62 means the label was not resized.
    const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
    return label->width() >= advance && label->width() <= advance + 1;
}

// Records every change and click of the 25 value fields and the 18 check boxes, the events the
// window's handlers listen to.
class InputEventRecorder
{
public:
    // Finds the fields by type, so it needs a window whose controls already exist. Signals emitted
    // before the recorder was made are not in its counts, so a test of the building itself has to
    // look at results and error boxes instead.
    explicit InputEventRecorder(TQorGemwrightMainForm &form)
    {
        for (auto *spin : form.findChildren<TSpinEdit *>())
            watch(spin, &TSpinEdit::changed);
        for (auto *mask : form.findChildren<TMaskEdit *>())
            watch(mask, &TMaskEdit::changed);
        for (auto *list : form.findChildren<QComboBox *>())
            watch(list, &QComboBox::currentIndexChanged);
        for (auto *box : form.findChildren<QCheckBox *>()) {
            // Two signals per box, because they differ in Qt: clicked comes from a user's click or
            // a call of click(), while toggled also follows setChecked. Watching clicked alone
            // would miss a box changed from code.
            watch(box, &QCheckBox::clicked);
            watch(box, &QCheckBox::toggled);
        }
    }
    // Lets a test confirm that the search found every field. If no control had been found, fired()
    // would be empty too and would look like silence.
    int watchedSignals() const { return static_cast<int>(m_spies.size()); }
    // "name: count" for every signal that fired, so a failure says which control moved.
    QStringList fired() const
    {
        // Signals with a count of zero are left out, so an empty list means nothing fired. A check
        // box can appear twice under the same name, once for clicked and once for toggled.
        QStringList result;
        for (const auto &[name, spy] : m_spies) {
            if (spy->count() > 0)
                result << name + QStringLiteral(": ") + QString::number(spy->count());
        }
        return result;
    }

private:
    template <typename Object, typename Signal> void watch(Object *object, Signal signal)
    {
        // The name is copied when watching starts, so fired() does not touch the controls. The
        // pointer keeps each spy at a fixed address while the vector grows.
        m_spies.emplace_back(object->objectName(), std::make_unique<QSignalSpy>(object, signal));
    }
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

} // namespace

Q_DECLARE_METATYPE(window_design::ControlDesign)

// The result writer over the window, its writes shown at once as the model's would be.
class ShownWrites : public rules::FormView
{
public:
    explicit ShownWrites(WindowFace &face) : m_face(face) {}

    void setEnabled(rules::ControlId control, bool enabled) override
    {
        m_face.show({rules::write::Enabled{control, enabled}});
    }
    void setVisible(rules::ControlId control, bool visible) override
    {
        m_face.show({rules::write::Visible{control, visible}});
    }
    void clearReport() override { m_face.show({rules::write::ReportCleared{}}); }
    void appendReportLine(std::string_view line) override
    {
        m_face.show({rules::write::ReportLine{std::string(line)}});
    }
    void setCaption(rules::ControlId label, std::string_view caption) override
    {
        m_face.show({rules::write::Caption{label, std::string(caption)}});
    }
    void showError(const runtime::Exception &) override {}

private:
    WindowFace &m_face;
};

// The view comes first, so that it exists before the writer that writes into it.
struct ShownWritesHolder {
    explicit ShownWritesHolder(WindowFace &face) : shown(face) {}
    ShownWrites shown;
};

class WindowResultWriter final : private ShownWritesHolder, public rules::FormResultWriter
{
public:
    explicit WindowResultWriter(TQorGemwrightMainForm &form)
        : ShownWritesHolder(form.face()), rules::FormResultWriter(shown)
    {
    }
};

class WindowLayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;
    // Every error box since the window was built; a test that expects boxes takes them, and
    // any left over fails the test.
    QStringList m_errorBoxes;

    // Hands over the recorded texts and leaves the list empty in one step, so a test that expected
    // a box has claimed it and cleanup() finds nothing left over.
    QStringList takeErrorBoxes() { return std::exchange(m_errorBoxes, {}); }

    template <typename T> T *control(const QString &name) const
    {
        // Looks in the window that init() built for the running test, so pointers got here must
        // not be kept beyond cleanup(), which destroys that window.
        return window_test_support::findControl<T>(*m_form, name);
    }

    QLabel *lossLabel(ItemSlot slot, core::ReplaceOption option) const
    {
        // The order follows the option index, which counts the five rolls from 1, hence the minus
        // 1; names count items from 1 while slots count from 0, hence the plus 1 below. Option
        // index 3 with slot index 1 gives lblChangeCD2. An option without a label, such as
        // kUntouched, must not be passed, as the array has no entry for it.
        static const char *const stems[] = {"lblChangeDex", "lblChangeCC", "lblChangeCD",
                                            "lblChangeElemental", "lblChangeMinMax"};
        return control<QLabel>(QString::fromLatin1(stems[core::optionIndex(option) - 1]) +
                               QString::number(core::slotIndex(slot) + 1));
    }

    // Tahoma at its 11 pixels wherever it can be had, from Wine's files or as a system font, and
    // a fallback face otherwise; in either, every designed caption fits the room its control
    // gives it.
    void verifyWindowFont() const
    {
        // QFontInfo tells which face was really matched, where QFont would merely repeat the
        // family asked for. A failed check in this helper returns from the helper alone: QTest
        // records the failure, but the calling test runs on to its next line.
        const QFontInfo resolved(m_form->font());
        const bool tahomaHere =
            QFileInfo::exists(
                QDir(ui::defaultTahomaDirectory()).filePath(QStringLiteral("tahoma.ttf"))) ||
            QFontDatabase::families().contains(QStringLiteral("Tahoma"));
        if (tahomaHere) {
            QCOMPARE(resolved.family(), QStringLiteral("Tahoma"));
            QCOMPARE(resolved.pixelSize(), ui::kWindowFontPixelSize);
        } else {
            // The general system font is accepted besides the listed fallbacks, for machines that
            // have none of those. It is resolved through QFontInfo as well, because a system font
            // may be named by an alias and the comparison needs the real family on both sides.
            const QFontInfo system(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
            QVERIFY2(ui::fallbackFontFamilies().contains(resolved.family()) ||
                         resolved.family() == system.family(),
                     qPrintable(resolved.family()));
            QVERIFY(resolved.pixelSize() >= ui::kSmallestFallbackPixelSize);
            QVERIFY(resolved.pixelSize() <= ui::kWindowFontPixelSize);
        }

        const QFontMetrics metrics(m_form->font());
        // Measures the designed caption rather than the text now shown, because the start-up
        // recalculation has already rewritten the result labels by the time this runs.
        for (const ControlDesign &d : window_design::controls()) {
            QSize room;
            if (d.kind == QLatin1String("QLabel") && !d.caption.isEmpty()) {
#ifdef Q_OS_WIN
                // The system's Tahoma (Wine's draws wider than the design); the labels size to
                // their captions, so their own size is the room.
                room = control<QLabel>(d.name)->size();
#else
                // The size drawn in the design, not the label's present size, which follows
                // whatever caption it now shows.
                room = d.geometry.size();
#endif
            } else if (d.kind == QLatin1String("QCheckBox")) {
                // The part of the box right of its square.
                const auto *box = control<QCheckBox>(d.name);
                // The style works out the caption area from this option, so it needs the box's
                // rectangle, font and state from initFrom and then the text. Asking the style
                // avoids assuming a width for the square, which differs between styles.
                QStyleOptionButton option;
                option.initFrom(box);
                option.text = box->text();
                room =
                    box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).size();
            } else {
                // Group boxes, value fields, the report box and labels without a caption have no
                // caption room to measure here.
                continue;
            }
            const int width = metrics.horizontalAdvance(d.caption);
            QVERIFY2(width <= room.width() && metrics.height() <= room.height(),
                     qPrintable(QStringLiteral("%1: \"%2\" takes %3 x %4 px of %5 x %6")
                                    .arg(d.name, d.caption)
                                    .arg(width)
                                    .arg(metrics.height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once, before the first init() builds a window, so that boxes raised by the
        // constructor are recorded too. Just the text is kept. The function captures this test
        // object, which is why cleanupTestCase() removes it again.
        setErrorBoxHookForTesting(
            [this](QWidget *, const QString &, const QString &text) { m_errorBoxes << text; });
    }
    void cleanupTestCase()
    {
        setErrorBoxHookForTesting({});
    }

    void init()
    {
        // The list is emptied before the window is built, not after, so a box raised during
        // construction counts against the test about to run.
        m_errorBoxes.clear();
        m_form = std::make_unique<TQorGemwrightMainForm>();
    }
    void cleanup()
    {
        // The window goes first, so a box raised while it is being destroyed is still recorded and
        // reported. A failure here is charged to the test that has just run, which is how an
        // unclaimed box fails a test that never looked for one.
        m_form.reset();
        const QStringList unexpected = takeErrorBoxes();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // ---- The window as built from its definition ----

    void window_has_its_caption_fixed_client_size_and_font()
    {
        QCOMPARE(m_form->objectName(), window_design::kFormName);
        QCOMPARE(m_form->windowTitle(), window_design::kFormCaption);
        QVERIFY(m_form->isWindow());
        // Outside Windows the maximum set to the same size makes the window fixed. On Windows the
        // maximum stays open, so the present size is checked separately there.
        QCOMPARE(m_form->minimumSize(), window_design::kClientSize);
#ifdef Q_OS_WIN
        // Unbounded, or Windows would give no maximize button and cap the maximized size; the
        // frame refuses resizing instead (main_window_test maximizes it).
        QCOMPARE(m_form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(m_form->size(), window_design::kClientSize);
#else
        QCOMPARE(m_form->maximumSize(), window_design::kClientSize);
#endif
        verifyWindowFont();
        // One field stands for the rest: it shows that the window's font reaches its children, and
        // that measuring captions with the form's font therefore matches what is drawn.
        QCOMPARE(m_form->findChild<TSpinEdit *>(QStringLiteral("seDexRing2"))->font(),
                 m_form->font());

        // Compares totals over every widget in the window, inner ones included. A missing control
        // lowers the count and a designed name given to two widgets raises it, so equality with
        // the 71 designed controls guards against both.
        std::size_t namedControls = 0;
        for (const auto *widget : m_form->findChildren<QWidget *>()) {
            for (const auto &d : window_design::controls())
                namedControls += widget->objectName() == d.name ? 1U : 0U;
        }
        QCOMPARE(window_design::controls().size(), std::size_t{71});
        QCOMPARE(namedControls, window_design::controls().size());
    }

    void control_has_designed_kind_place_and_size_data()
    {
        QTest::addColumn<ControlDesign>("design");
        for (const auto &d : window_design::controls())
            QTest::newRow(qPrintable(d.name)) << d;
    }
    void control_has_designed_kind_place_and_size()
    {
        QFETCH(ControlDesign, design);
        const auto *widget = m_form->findChild<QWidget *>(design.name);
        QVERIFY(widget != nullptr);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), design.kind);
        QCOMPARE(widget->parentWidget()->objectName(), design.parent);
        QCOMPARE(widget->pos(), design.geometry.topLeft());
        const auto *label = qobject_cast<const QLabel *>(widget);
        if (label != nullptr && design.name != QStringLiteral("Image1")) {
            QVERIFY2(widthFollowsCaption(label),
                     qPrintable(QStringLiteral("width %1 for caption '%2'")
                                    .arg(label->width())
                                    .arg(label->text())));
            // Exactly the size Qt's own fitting of the label to its caption gives.
            QCOMPARE(label->size(), label->sizeHint());
        } else if (const auto *box = qobject_cast<const QCheckBox *>(widget)) {
            // Wider only where the style and font need more for the caption than was designed.
            QCOMPARE(widget->size(),
                     QSize(std::max(design.geometry.width(), box->sizeHint().width()),
                           design.geometry.height()));
        } else {
            QCOMPARE(widget->size(), design.geometry.size());
        }
    }

    // As after a change of ratio, which changes the font: every caption is fitted again.
    void fitting_the_labels_again_reaches_every_caption()
    {
        const auto captions = [this] {
            QList<QLabel *> labels = m_form->findChildren<QLabel *>();
            labels.removeOne(m_form->Image1);
            return labels;
        }();
        for (QLabel *label : captions)
            label->resize(1, 1);
        m_form->fitLabelsToCaptions();
        for (const QLabel *label : captions)
            QVERIFY2(label->size() == label->sizeHint(), qPrintable(label->objectName()));
    }

    // A label is fitted by measuring its caption once where that gives the size of its hint,
    // and through the hint everywhere else.
    void label_fits_its_caption_as_its_hint_does()
    {
        struct Case {
            const char *name;
            QString text;
            std::function<void(QLabel &)> setUp;
            bool measuredOnce;
        };
        const QString figure = QStringLiteral("SreenDPS: 763945.00");
        const std::vector<Case> cases = {
            {"plain", figure, [](QLabel &) {}, true},
            {"right aligned", QStringLiteral("-12.34%"),
             [](QLabel &l) { l.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }, true},
            {"centred", figure, [](QLabel &l) { l.setAlignment(Qt::AlignCenter); }, true},
            {"margin", figure, [](QLabel &l) { l.setMargin(3); }, true},
            {"contents margins", figure, [](QLabel &l) { l.setContentsMargins(1, 2, 3, 4); }, true},
            {"minimum size above the caption's", figure,
             [](QLabel &l) { l.setMinimumSize(300, 40); }, true},
            {"minimum width below the caption's", figure, [](QLabel &l) { l.setMinimumWidth(10); },
             true},
            {"right-to-left caption", QStringLiteral("\u05E9\u05DC\u05D5\u05DD 12"),
             [](QLabel &) {}, true},
            {"right-to-left window", figure,
             [](QLabel &l) { l.setLayoutDirection(Qt::RightToLeft); }, true},
            {"no indent", figure, [](QLabel &l) { l.setIndent(0); }, true},
            {"rich text", QStringLiteral("<b>763945</b>"), [](QLabel &) {}, false},
            {"word wrap", figure, [](QLabel &l) { l.setWordWrap(true); }, false},
            {"frame", figure, [](QLabel &l) { l.setFrameShape(QFrame::Box); }, false},
            {"indent", figure, [](QLabel &l) { l.setIndent(4); }, false},
            {"mnemonic", QStringLiteral("&Dexterity"),
             [](QLabel &l) { l.setBuddy(l.parentWidget()); }, false},
            {"selectable", figure,
             [](QLabel &l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }, false},
            {"focusable", figure, [](QLabel &l) { l.setFocusPolicy(Qt::StrongFocus); }, false},
            {"empty", QString(), [](QLabel &) {}, false},
        };
        QWidget parent;
        parent.setFont(m_form->font());
        for (const Case &c : cases) {
            QLabel label(c.text, &parent);
            c.setUp(label);
            const std::optional<QSize> measured = ui::plainCaptionSize(label);
            QVERIFY2(measured.has_value() == c.measuredOnce, c.name);
            if (measured)
                QVERIFY2(*measured == label.sizeHint(), c.name);
            label.move(7, 9);
            TQorGemwrightMainForm::fitLabelToCaption(&label);
            QVERIFY2(label.size() == label.sizeHint(), c.name);
            QVERIFY2(label.pos() == QPoint(7, 9), c.name);
        }
        QLabel picture(&parent);
        picture.setPixmap(QPixmap(ui::socketPictureFile()));
        QVERIFY(!ui::plainCaptionSize(picture));
    }

    void control_shows_designed_caption_and_default_data()
    {
        // Uses the same table of one row per designed control, so a control added to the design is
        // covered by both tests at once.
        control_has_designed_kind_place_and_size_data();
    }
    void control_shows_designed_caption_and_default()
    {
        QFETCH(ControlDesign, design);
        auto *widget = m_form->findChild<QWidget *>(design.name);
        QVERIFY(widget != nullptr);
        // The first cast that succeeds picks the checks for the control's kind, and a control that
        // matches none fails its row at the end instead of passing unchecked.
        if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
            QCOMPARE(frame->title(), design.caption);
            QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
        } else if (auto *spinEdit = qobject_cast<TSpinEdit *>(widget)) {
            QCOMPARE(spinEdit->Text(), design.text);
            QCOMPARE(spinEdit->MinValue(), design.minValue);
            QCOMPARE(spinEdit->MaxValue(), design.maxValue);
            QCOMPARE(spinEdit->Increment(), 1);
            QVERIFY(spinEdit->EditorEnabled());
            QVERIFY(spinEdit->AutoSelect());
        } else if (auto *mask = qobject_cast<TMaskEdit *>(widget)) {
            QCOMPARE(mask->EditMask(), design.editMask);
            QCOMPARE(mask->Text(), design.text);
        } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
            QVERIFY(!list->isEditable());
            QStringList entries;
            for (int i = 0; i < list->count(); ++i)
                entries << list->itemText(i);
            // The order of the entries matters as much as their text, because RollCritChanceIndex
            // reports the position chosen and not the figure shown.
            QCOMPARE(entries, design.entries);
            QCOMPARE(list->currentIndex(), design.chosenEntry);
        } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
            QCOMPARE(box->text(), design.caption);
            QVERIFY(!box->isTristate());
            QCOMPARE(box->isChecked(), design.checked);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
            // The start-up recalculation has replaced the placeholder (checked on the
            // definition below); the box's settings are the designed ones.
            QVERIFY(memo->toPlainText() != design.caption);
            QVERIFY(memo->isReadOnly());
            // Click focus keeps the report box out of the Tab order while still letting the mouse
            // put the caret in it, which the keyboard selection checked below relies on.
            QCOMPARE(memo->focusPolicy(), Qt::ClickFocus);
            QCOMPARE(memo->wordWrapMode(), QTextOption::WordWrap);
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Read-only, yet the caret still moves, so rows below the edge can be reached.
            QVERIFY(memo->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            // A result label still showing its placeholder would mean the start-up recalculation
            // had not reached it. Every other label must have kept its designed caption.
            if (isResultControl(design.name))
                QVERIFY2(label->text() != design.caption, qPrintable(label->text()));
            else
                QCOMPARE(label->text(), design.caption);
        } else {
            QFAIL("a control of a kind the window does not use");
        }
    }

    // The window's rules (and the page) read the definition from the same file as uic; what
    // they read must be the designed window too.
    void rules_read_the_designed_control_data()
    {
        control_has_designed_kind_place_and_size_data();
    }
    void rules_read_the_designed_control()
    {
        QFETCH(ControlDesign, design);
        const rules::ControlId id = rules::controlNamed(design.name.toStdString());
        QVERIFY(id != rules::ControlId::None);
        const rules::ControlDefinition &read = rules::definitionOf(id);
        const auto text = [](std::string_view utf8) {
            return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        };
        QCOMPARE(text(rules::controlName(read.parent)), design.parent);
        QCOMPARE(
            QRect(read.geometry.left, read.geometry.top, read.geometry.width, read.geometry.height),
            design.geometry);
        switch (read.kind) {
        case rules::ControlKind::SpinEdit:
            QCOMPARE(design.kind, QStringLiteral("TSpinEdit"));
            QCOMPARE(read.minValue, design.minValue);
            QCOMPARE(read.maxValue, design.maxValue);
            QCOMPARE(QString::number(read.value), design.text);
            break;
        case rules::ControlKind::MaskEdit:
            QCOMPARE(design.kind, QStringLiteral("TMaskEdit"));
            QCOMPARE(text(read.editMask), design.editMask);
            QCOMPARE(text(read.text), design.text);
            break;
        case rules::ControlKind::ComboBox: {
            QCOMPARE(design.kind, QStringLiteral("QComboBox"));
            QStringList entries;
            for (const std::string_view entry : read.items)
                entries << text(entry);
            QCOMPARE(entries, design.entries);
            QCOMPARE(read.itemIndex, design.chosenEntry);
            break;
        }
        case rules::ControlKind::CheckBox:
            QCOMPARE(design.kind, QStringLiteral("QCheckBox"));
            QCOMPARE(text(read.caption), design.caption);
            QCOMPARE(read.checked, design.checked);
            break;
        case rules::ControlKind::Picture:
            QCOMPARE(design.name, QStringLiteral("Image1"));
            break;
        case rules::ControlKind::Label:
            QCOMPARE(design.kind, QStringLiteral("QLabel"));
            QCOMPARE(text(read.caption), design.caption);
            break;
        case rules::ControlKind::GroupBox:
            QCOMPARE(design.kind, QStringLiteral("QGroupBox"));
            QCOMPARE(text(read.caption), design.caption);
            break;
        case rules::ControlKind::Memo:
            QCOMPARE(design.kind, QStringLiteral("QPlainTextEdit"));
            QCOMPARE(text(read.caption), design.caption);
            break;
        case rules::ControlKind::Window:
            QFAIL("the window is no control of its own");
        }
    }

    void rules_read_the_designed_tab_order()
    {
        QStringList order;
        for (const rules::ControlId id : rules::tabOrder())
            order << QString::fromUtf8(rules::controlName(id).data(),
                                       static_cast<qsizetype>(rules::controlName(id).size()));
        QCOMPARE(order, window_design::tabOrder());
    }

    // The placeholders live only in the definition: the start-up recalculation replaces every
    // one of them before the window is first shown, so they are read here from a bare widget
    // that uic's class alone has built, with no handler and no FormCreate.
    void definition_holds_the_placeholder_texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("placeholder");
        for (const auto &d : window_design::controls()) {
            if (isResultControl(d.name))
                QTest::newRow(qPrintable(d.name)) << d.name << d.caption;
        }
    }
    void definition_holds_the_placeholder_texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, placeholder);
        QWidget bare;
        Ui::TQorGemwrightMainForm definition;
        // The controls become children of the bare widget, which deletes them when the function
        // ends. No window class is involved, so nothing recalculates and the texts stay as
        // defined.
        definition.setupUi(&bare);
        QWidget *widget = bare.findChild<QWidget *>(name);
        QVERIFY(widget != nullptr);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            QCOMPARE(memo->toPlainText(), placeholder);
        else
            QCOMPARE(qobject_cast<QLabel *>(widget)->text(), placeholder);
    }

    void picture_is_centred_and_clipped_to_its_area()
    {
        auto *image = control<QLabel>(QStringLiteral("Image1"));
        const QPixmap picture = image->pixmap();
        QCOMPARE(picture.size(), QSize(248, 146));
        // With scaled contents the label would stretch the picture to its area, and the pixel
        // comparison below, which assumes one picture column per screen column, would no longer
        // mean anything.
        QVERIFY(!image->hasScaledContents());

        // Drawn at full size 18 pixels left of the area: column x shows the picture's x + 18.
        constexpr int hiddenColumns = 18;
        // The grab renders the label as it would be painted, clipping included. It returns device
        // pixels, so the size comparison expects a device pixel ratio of 1.
        const QImage shown = image->grab().toImage();
        const QImage source = picture.toImage();
        QCOMPARE(shown.size(), window_design::control(QStringLiteral("Image1")).geometry.size());
        // Samples two opposite corners, the middle and one further point. The picture is 248
        // columns wide and the last sample is column 211, so for an area of 212 columns (248 -
        // 212) / 2 = 18 are hidden on each side. Column 211 shows picture column 229, and a shift
        // of even one column would show up wherever neighbouring pixels differ.
        for (const QPoint at : {QPoint(0, 0), QPoint(105, 73), QPoint(211, 145), QPoint(40, 120)})
            QCOMPARE(shown.pixel(at), source.pixel(at + QPoint(hiddenColumns, 0)));
    }

    void building_the_window_raises_no_change_or_click()
    {
        // A handler run while the defaults were still going in would have recalculated from a
        // half-built window or shown a box for it; the hook has recorded boxes since init().
        // So: no box, every field still at its default, and the results exactly those of one
        // recalculation over the finished window's inputs.
        QCOMPARE(takeErrorBoxes(), QStringList());
        for (const auto &d : window_design::controls()) {
            if (d.kind == QStringLiteral("TSpinEdit"))
                QCOMPARE(control<TSpinEdit>(d.name)->Text(), d.text);
            if (d.kind == QStringLiteral("TMaskEdit"))
                QCOMPARE(control<TMaskEdit>(d.name)->Text(), d.text);
        }
        // The second calculation writes into this recorder with a state of its own, so it reads
        // the window's inputs without touching its labels. Whatever differs from the window must
        // then have come from how the window ran its own start-up.
        testing_support::RecordingWriter fresh;
        core::CalculationState freshState;
        core::Recalculate(WindowInputView(*m_form), fresh, freshState);
        QStringList freshReport;
        for (const auto &line : fresh.report)
            freshReport << QString::fromStdString(line);
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("MemoResult"))->toPlainText(),
                 freshReport.join(u'\n'));
        QCOMPARE(control<QLabel>(QStringLiteral("lblSreenDPS"))->text(),
                 QString::fromStdString(fresh.screenDps));
        for (ItemSlot slot : core::kItemSlots) {
            for (const core::ReplaceOption option : core::kRollOptions)
                QCOMPARE(lossLabel(slot, option)->text(),
                         QString::fromStdString(fresh.loss(slot, option)));
        }
        // The outcome the window has stored must agree as well as the texts it shows.
        QVERIFY(m_form->results().best == freshState.best);
        QCOMPARE(m_form->results().bestFound, freshState.bestFound);

        // Showing the window and its first focus stay quiet too.
        InputEventRecorder recorder(*m_form);
        // 25 value fields with one signal each and 18 check boxes with two make 61. Without this
        // check, an empty list from fired() could simply mean that nothing was being watched.
        QCOMPARE(recorder.watchedSignals(), 25 + 2 * 18);
        m_form->show();
        waiting::untilExposed(m_form.get());
        // Delivers events still queued after the window appeared, so that a late change is counted
        // before the list is read.
        QCoreApplication::processEvents();
        QCOMPARE(recorder.fired(), QStringList());
    }

    void first_activation_focuses_current_dexterity_with_its_text_selected()
    {
        m_form->show();
        m_form->activateWindow();
        // Activation is granted by the window system some time after it is asked for, and until
        // then no widget need have the focus. Reading focusWidget() straight away could give null.
        waiting::untilActive(m_form.get());
        auto *dexterity = control<TSpinEdit>(QStringLiteral("seCurrentDex"));
        // The focus lands on the inner line edit, not on the spin field around it, so the
        // comparison is with editor().
        QCOMPARE(QApplication::focusWidget(), dexterity->editor());
        QCOMPARE(dexterity->editor()->selectedText(),
                 window_design::control(QStringLiteral("seCurrentDex")).text);
    }

    void definition_chains_the_fields_in_designed_tab_order()
    {
        // Every control enabled, as built from the definition alone: the chain itself.
        QWidget bare;
        Ui::TQorGemwrightMainForm definition;
        definition.setupUi(&bare);
        QStringList chain;
        // Qt's focus chain is a ring through all widgets of the window, focusable or not, so the
        // walk starts after the bare widget and ends when it comes back to it.
        for (QWidget *w = bare.nextInFocusChain(); w != &bare; w = w->nextInFocusChain()) {
            // Focus policies are bit sets, so the Tab bit is tested alone. That keeps fields which
            // accept both Tab and clicks, and drops the report box, which accepts clicks only.
            if ((w->focusPolicy() & Qt::TabFocus) == 0)
                continue;
            const QString name = window_test_support::controlName(w);
            // A spin field and its inner editor are one stop.
            if (window_design::find(name) != nullptr && (chain.isEmpty() || chain.last() != name))
                chain << name;
        }
        // Merging applies to neighbours alone: a control met again later in the ring would stand
        // in the chain twice and fail this comparison.
        QCOMPARE(chain, window_design::tabOrder());
    }

    void tab_visits_the_enabled_fields_in_designed_order_and_wraps()
    {
        m_form->show();
        m_form->activateWindow();
        waiting::untilActive(m_form.get());

        // The default boxes leave these fields disabled, and Tab passes them by.
        const QStringList disabledByDefault = {
            QStringLiteral("seMinRing1"),       QStringLiteral("seMaxRing1"),
            QStringLiteral("seElementalRing2"), QStringLiteral("seMinRing2"),
            QStringLiteral("seMaxRing2"),       QStringLiteral("seMinRing3"),
            QStringLiteral("seMaxRing3")};
        QStringList expected;
        for (const QString &name : window_design::tabOrder()) {
            // Checks both directions: the seven listed fields must be disabled and every other
            // field enabled. Otherwise a wrong enabled state would surface later as a confusing
            // difference in the Tab order.
            QCOMPARE(control<QWidget>(name)->isEnabled(), !disabledByDefault.contains(name));
            if (!disabledByDefault.contains(name))
                expected << name;
        }

        // Begins with the field that got the focus on activation and then adds one stop per Tab.
        // With three enabled fields A, B and C the list would be A, B, C, A: one entry more than
        // there are fields, the last proving that Tab wraps round.
        QStringList visited{window_test_support::controlName(QApplication::focusWidget())};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // The key goes to whatever holds the focus at that moment, so the receiver is looked
            // up afresh for every step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << window_test_support::controlName(QApplication::focusWidget());
        }
        QCOMPARE(visited, expected + QStringList{expected.first()});
    }

    void input_controls_and_results_have_spoken_names()
    {
        QSet<QString> names;
        const QString items[] = {QStringLiteral("Ring 1"), QStringLiteral("Ring 2"),
                                 QStringLiteral("Amulet")};
        for (const auto &d : window_design::controls()) {
            // Frames and plain caption labels are passed over, as they are neither filled in nor
            // written to.
            const bool input = window_design::isInput(d);
            const bool result = d.name.startsWith(QStringLiteral("lblChange")) ||
                                d.name == QStringLiteral("lblSreenDPS") ||
                                d.name == QStringLiteral("MemoResult");
            if (!input && !result)
                continue;
            auto *widget = control<QWidget>(d.name);
            const QString name = widget->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(d.name));
            // Names must be unique across the window, since two fields spoken alike could not be
            // told apart by ear.
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
            // Item controls say which item they belong to.
            const QChar item = d.name.back();
            // The digit at the end of the control's name picks the item: seCDRing3 gives items[2],
            // so its spoken name has to begin with "Amulet" although the control is named after a
            // ring. Names without a final digit belong to no item.
            if (item.isDigit())
                QVERIFY2(name.startsWith(items[item.digitValue() - 1]), qPrintable(name));
            // A screen reader asks whatever holds the focus: a spin field's inner editor. (On
            // Linux a closed list speaks its current entry as its name and its label by relation.)
            if (d.kind == QStringLiteral("QComboBox"))
                continue;
            // A field that passes its focus on is asked through that inner widget, so a name set
            // on the outer field alone would fail here.
            QWidget *focusTarget = widget->focusProxy() ? widget->focusProxy() : widget;
            QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(focusTarget);
            QVERIFY(spoken != nullptr);
            QCOMPARE(spoken->text(QAccessible::Name), name);
        }
        // 60 names: the value fields, the check boxes, the loss labels, and lblSreenDPS with the
        // report box. It shows that the filter at the top of the loop left no input or result out.
        QCOMPARE(names.size(), 25 + 18 + 15 + 2);
    }

    // ---- WindowInputView ----
    // (Each read from its own control is the model's, in the rules' tests.)

    void untouched_option_has_no_box_and_no_label()
    {
        // Every box is checked first, so kUntouched would read true if it were mapped to any of
        // them by mistake. With the default checks, such a mistake could hide behind an unchecked
        // box.
        for (QCheckBox *box : m_form->findChildren<QCheckBox *>())
            box->setChecked(true);
        const WindowInputView view(*m_form);
        for (const ItemSlot slot : core::kItemSlots)
            QVERIFY(!view.RollSelected(slot, core::kUntouched));

        // The texts are noted after the boxes were checked, because that may already have changed
        // the results. What follows then measures the writer's calls alone.
        QMap<QString, QString> results;
        for (auto *label : m_form->findChildren<QLabel *>()) {
            if (isResultControl(label->objectName()))
                results.insert(label->objectName(), label->text());
        }
        WindowResultWriter writer(*m_form);
        // A loss for kUntouched has no label to go to and must be dropped. The text is one that
        // would be easy to spot if it reached some other option's label.
        for (const ItemSlot slot : core::kItemSlots)
            writer.setLossCaption(slot, core::kUntouched, "-100.00%");
        for (auto it = results.cbegin(); it != results.cend(); ++it)
            QCOMPARE(control<QLabel>(it.key())->text(), it.value());
    }

    void cc_list_read_is_the_chosen_position_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("chosen"); // null keeps the default entry
        QTest::addColumn<bool>("disable");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("expected");
        const QString none;
        // Positions count from 0, and the same position stands for different figures by item: 4 is
        // 6.0 in seCCRing1 but 10 in seCCRing3. The read gives the position and leaves the figure
        // to the caller.
        QTest::newRow("seCCRing1 default 6.0 reads 4")
            << QStringLiteral("seCCRing1") << none << false << 0 << 4;
        QTest::newRow("seCCRing3 default 10 reads 4")
            << QStringLiteral("seCCRing3") << none << false << 2 << 4;
        QTest::newRow("4.5 chosen in seCCRing1 reads 1")
            << QStringLiteral("seCCRing1") << QStringLiteral("4.5") << false << 0 << 1;
        QTest::newRow("5.0 chosen in seCCRing2 reads 2")
            << QStringLiteral("seCCRing2") << QStringLiteral("5.0") << false << 1 << 2;
        QTest::newRow("8 chosen in seCCRing3 reads 0")
            << QStringLiteral("seCCRing3") << QStringLiteral("8") << false << 2 << 0;
        QTest::newRow("disabled seCCRing2 still reads its choice 5.5")
            << QStringLiteral("seCCRing2") << QStringLiteral("5.5") << true << 1 << 3;
    }
    void cc_list_read_is_the_chosen_position()
    {
        QFETCH(QString, list);
        QFETCH(QString, chosen);
        QFETCH(bool, disable);
        QFETCH(int, slot);
        QFETCH(int, expected);
        auto *combo = control<QComboBox>(list);
        if (!chosen.isNull()) {
            // Chosen by keyboard from the top entry, as the user would step down the list.
            combo->setCurrentIndex(0);
            // Stops at the last entry even if the wanted text is not in the list, so a wrong entry
            // leads to a failed comparison instead of an endless loop. For 5.0 in seCCRing2 it
            // takes two steps, from position 0 to 2.
            while (combo->currentText() != chosen && combo->currentIndex() < combo->count() - 1)
                QTest::keyClick(combo, Qt::Key_Down);
        }
        // Comes after the choice is made, since a disabled list would not respond to the keys.
        combo->setEnabled(!disable);
        const WindowInputView view(*m_form);
        QList<int> reads;
        for (ItemSlot s : core::kItemSlots)
            reads << view.RollCritChanceIndex(s);
        // The other lists read their designed entries.
        QList<int> expectedReads;
        for (int item = 1; item <= 3; ++item)
            expectedReads << window_design::control(QStringLiteral("seCCRing") +
                                                    QString::number(item))
                                 .chosenEntry;
        // Only the edited item's entry is replaced, so the comparison also shows that choosing in
        // one list leaves the other two reads as designed.
        expectedReads[slot] = expected;
        QCOMPARE(reads, expectedReads);
    }

    // ---- WindowResultWriter ----

    void report_lines_replace_the_earlier_report_and_fit_the_box()
    {
        // The window has to be on screen before the height check below, because the text's
        // positions and the viewport's size are settled by layout.
        m_form->show();
        waiting::untilExposed(m_form.get());
        WindowResultWriter writer(*m_form);
        auto *memo = control<QPlainTextEdit>(QStringLiteral("MemoResult"));
        writer.clearReport();
        QCOMPARE(memo->toPlainText(), QString());

        // Eight lines, the last with a letter outside ASCII, so the conversion from the report's
        // UTF-8 text is tested along with the line order.
        const std::vector<std::string> report = {
            "Ring 1: give up CC",  "Ring 2: give up Dexterity",
            "Amulet: give up CC",  "Loss Ring 1: -4.12%",
            "Loss Ring 2: -3.75%", "Loss Amulet: -8.02%",
            "Total loss: -15.89%", "Gem must give: 18.89% (Gemwright-DPS ü)"};
        QStringList expected;
        for (const auto &line : report) {
            writer.appendReportLine(line);
            expected << QString::fromStdString(line);
        }
        QCOMPARE(memo->toPlainText(), expected.join(u'\n'));
        // One block per line: a line wrongly split, or an empty block left before or after the
        // report, would change the count.
        QCOMPARE(memo->blockCount(), 8);
        // The box is high enough for the whole report without scrolling.
        QTextCursor end = memo->textCursor();
        // This moves a copy of the cursor, not the box's own caret. The rectangle asked for with
        // it is in viewport coordinates, so a bottom edge below the viewport's height means the
        // last line is fully visible.
        end.movePosition(QTextCursor::End);
        QVERIFY(memo->cursorRect(end).bottom() < memo->viewport()->height());

        // A second round shows that clearing leaves no empty first line behind, and that appending
        // starts afresh instead of adding to the earlier eight lines.
        writer.clearReport();
        writer.appendReportLine("only line");
        QCOMPARE(memo->toPlainText(), QStringLiteral("only line"));
    }

    void loss_caption_goes_to_its_own_label_data()
    {
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<int>("slot");
        QTest::addColumn<core::ReplaceOption>("option");
        const char *stems[] = {"lblChangeDex", "lblChangeCC", "lblChangeCD", "lblChangeElemental",
                               "lblChangeMinMax"};
        for (int item = 1; item <= 3; ++item) {
            for (std::size_t r = 0; r < core::kRollOptions.size(); ++r) {
                const QString name = QString::fromLatin1(stems[r]) + QString::number(item);
                // The slot goes into the table as a plain number from 0, one less than the digit
                // in the label's name, and the test casts it back to ItemSlot.
                QTest::newRow(qPrintable(name)) << name << item - 1 << core::kRollOptions[r];
            }
        }
    }
    void loss_caption_goes_to_its_own_label()
    {
        QFETCH(QString, labelName);
        QFETCH(int, slot);
        QFETCH(core::ReplaceOption, option);
        auto *target = control<QLabel>(labelName);
        const QPoint designedPlace = target->pos();
        // Noted before the write, so the test can tell a label that grew with its text from one
        // that was wide enough already.
        const int startWidth = target->width();
        // What the start-up recalculation wrote stays in every other result label.
        QMap<QString, QString> others;
        for (auto *other : m_form->findChildren<QLabel *>()) {
            if (other != target && isResultControl(other->objectName()))
                others.insert(other->objectName(), other->text());
        }
        // Wider than any start-up loss text, so the label must grow.
        WindowResultWriter(*m_form).setLossCaption(static_cast<ItemSlot>(slot), option, "-100.00%");
        QCOMPARE(target->text(), QStringLiteral("-100.00%"));
        QCOMPARE(target->pos(), designedPlace);
        QVERIFY(target->width() > startWidth);
        QVERIFY(widthFollowsCaption(target));
        // Sixteen labels hold results, the fifteen losses and lblSreenDPS, so fifteen remain
        // beside the target. The count makes sure the loop below has something to compare.
        QCOMPARE(others.size(), 15);
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QCOMPARE(control<QLabel>(it.key())->text(), it.value());
    }

    void screen_dps_caption_goes_to_its_label_and_sizes_it()
    {
        auto *dps = control<QLabel>(QStringLiteral("lblSreenDPS"));
        WindowResultWriter writer(*m_form);
        writer.setScreenDpsCaption("ScreenDPS: 1234567.89");
        QCOMPARE(dps->text(), QStringLiteral("ScreenDPS: 1234567.89"));
        QCOMPARE(dps->pos(),
                 window_design::control(QStringLiteral("lblSreenDPS")).geometry.topLeft());
        QVERIFY(widthFollowsCaption(dps));
        const int wide = dps->width();
        // A shorter text follows the long one because a label that could grow but not shrink would
        // pass the first half of the test.
        writer.setScreenDpsCaption("ScreenDPS: 1.00");
        QVERIFY(dps->width() < wide);
        QVERIFY(widthFollowsCaption(dps));
    }

    void writes_raise_no_change_or_click()
    {
        // Made after the window is finished, so it counts nothing from start-up. A write that set
        // off an input signal could start another recalculation, which would write again.
        InputEventRecorder recorder(*m_form);
        WindowResultWriter writer(*m_form);
        writer.clearReport();
        writer.appendReportLine("line");
        writer.setScreenDpsCaption("ScreenDPS: 1.00");
        for (ItemSlot slot : core::kItemSlots) {
            for (const core::ReplaceOption option : core::kRollOptions)
                writer.setLossCaption(slot, option, "-1.00%");
        }
        QCoreApplication::processEvents();
        QCOMPARE(recorder.fired(), QStringList());
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    waiting::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    waiting::runTests<WindowLayoutTest>(argc, argv);
}

#include "window_layout_test.moc"
