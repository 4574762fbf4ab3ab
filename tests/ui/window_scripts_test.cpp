// The window's event scripts (tests/scripts/window_scripts.txt), played on the real Qt window
// through Qt Test's keys and the mouse as the window system sends it, each from a freshly built,
// shown and active window. The model's tests and the page's check play the same file.
//
// The error box and the beep are recorders. The real box is modal, so while a recorded box is
// open the player sends nothing but its OK (a step for the window is the box's), as a user's
// input would reach the box alone.
#include "support/window_scripts.h"
#include "ui/Unit1.h"
#include "ui/beep.h"
#include "ui/error_box.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "waiting.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

constexpr std::string_view kScripts =
#include "window_scripts.inc"
    ;
// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

const std::vector<testing_support::Script> &scripts()
{
    static const std::vector<testing_support::Script> read = testing_support::readScripts(kScripts);
    return read;
}

QString qString(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

class WindowScriptsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;
    std::unique_ptr<window_test_support::QuietPlatform> m_quiet;
    std::optional<QString> m_box;
    int m_beeps = 0;
    // The step button held down, for its release.
    QPointer<QToolButton> m_held;

    template <typename T> T *control(const std::string &name) const
    {
        return window_test_support::findControl<T>(*m_form, qString(name));
    }

    // A masked field reports its input error once the focus change that left it has settled.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Through the window, at the control's place, as the window system sends a press.
    void mouse(const std::string &name, const std::string &part, QEvent::Type type) const
    {
        const auto [widget, point] =
            window_test_support::aimAt(*m_form, qString(name), qString(part));
        const QPoint inWindow = widget->mapTo(m_form.get(), point);
        switch (type) {
        case QEvent::MouseButtonPress:
            QTest::mousePress(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
            break;
        case QEvent::MouseButtonRelease:
            QTest::mouseRelease(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
            break;
        default:
            QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        }
    }

    void key(const std::string &name)
    {
        struct Named {
            const char *name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Named kKeys[] = {
            {"Up", Qt::Key_Up, Qt::NoModifier},
            {"Down", Qt::Key_Down, Qt::NoModifier},
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"Escape", Qt::Key_Escape, Qt::NoModifier},
            {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
            {"Delete", Qt::Key_Delete, Qt::NoModifier},
            {"Home", Qt::Key_Home, Qt::NoModifier},
            {"End", Qt::Key_End, Qt::NoModifier},
            {"Tab", Qt::Key_Tab, Qt::NoModifier},
            {"SelectAll", Qt::Key_A, Qt::ControlModifier},
        };
        for (const Named &known : kKeys) {
            if (name == known.name) {
                QTest::keyClick(QApplication::focusWidget(), known.key, known.modifiers);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no key ") + qString(name)));
    }

    void play(const testing_support::ScriptLine &line)
    {
        const std::vector<std::string> &w = line.words;
        const std::string &verb = w.at(0);
        if (verb == "expect") {
            expect(line);
            return;
        }
        // The open box takes all input: its OK (or Enter, or Escape) closes it.
        if (m_box) {
            if (verb == "ok" || (verb == "key" && (w.at(1) == "Enter" || w.at(1) == "Escape")))
                m_box.reset();
            else if (verb == "release" && m_held)
                m_held.clear();
            return;
        }
        if (verb == "click") {
            mouse(w.at(1), {}, QEvent::None);
        } else if (verb == "key") {
            key(w.at(1));
        } else if (verb == "type") {
            for (const QChar character : qString(line.rest(1))) {
                if (!m_box)
                    QTest::keyClicks(QApplication::focusWidget(), QString(character));
                settle();
            }
        } else if (verb == "paste") {
            QApplication::clipboard()->setText(qString(line.rest(1)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        } else if (verb == "step") {
            mouse(w.at(1), w.at(2), QEvent::None);
        } else if (verb == "hold") {
            m_held = qobject_cast<QToolButton *>(
                window_test_support::aimAt(*m_form, qString(w.at(1)), qString(w.at(2))).first);
            mouse(w.at(1), w.at(2), QEvent::MouseButtonPress);
        } else if (verb == "release") {
            if (m_held)
                QTest::mouseRelease(m_held.data(), Qt::LeftButton);
            m_held.clear();
        } else if (verb == "wheel") {
            window_test_support::turnWheel(*m_form, qString(w.at(1)), {},
                                           std::stoi(w.at(2)) * kNotch);
        } else if (verb != "ok") {
            QFAIL(qPrintable(QStringLiteral("no step ") + qString(verb)));
        }
        settle();
    }

    void expect(const testing_support::ScriptLine &line)
    {
        const std::vector<std::string> &w = line.words;
        const std::string &what = w.at(1);
        const QString where =
            QStringLiteral("line %1: %2").arg(line.number).arg(qString(line.rest(1)));
        QString shown;
        QString expected;
        if (what == "box") {
            shown = m_box.value_or(QStringLiteral("none"));
            expected = qString(line.rest(2));
        } else if (what == "beeps") {
            shown = QString::number(m_beeps);
            expected = qString(w.at(2));
        } else if (what == "field") {
            QWidget *field = control<QWidget>(w.at(2));
            if (auto *spin = qobject_cast<TSpinEdit *>(field))
                shown = spin->Text();
            else
                shown = qobject_cast<TMaskEdit *>(field)->text();
            expected = qString(line.rest(3));
        } else if (what == "focus") {
            shown = m_box ? QStringLiteral("(the box)")
                          : window_test_support::controlName(QApplication::focusWidget());
            expected = qString(w.at(2));
        } else if (what == "caption") {
            shown = control<QLabel>(w.at(2))->text();
            expected = qString(line.rest(3));
        } else if (what == "chosen") {
            shown = QString::number(control<QComboBox>(w.at(2))->currentIndex());
            expected = qString(w.at(3));
        } else if (what == "checked") {
            shown = control<QCheckBox>(w.at(2))->isChecked() ? QStringLiteral("yes")
                                                             : QStringLiteral("no");
            expected = qString(w.at(3));
        } else {
            QFAIL(qPrintable(QStringLiteral("nothing to expect of ") + qString(what)));
        }
        QVERIFY2(shown == expected,
                 qPrintable(where + QStringLiteral(": the window shows ") + shown));
    }

private Q_SLOTS:
    void initTestCase()
    {
        setErrorBoxHookForTesting([this](QWidget *, const QString &, const QString &text) {
            if (!m_box)
                m_box = text;
        });
        ui::setBeepHookForTesting([this] { ++m_beeps; });
        m_quiet = std::make_unique<window_test_support::QuietPlatform>();
        QVERIFY(!scripts().empty());
    }
    void cleanupTestCase()
    {
        m_quiet.reset();
        setErrorBoxHookForTesting({});
        ui::setBeepHookForTesting({});
    }

    void every_script_plays_as_written_data()
    {
        QTest::addColumn<int>("script");
        for (std::size_t index = 0; index < scripts().size(); ++index)
            QTest::newRow(scripts()[index].name.c_str()) << static_cast<int>(index);
    }
    void every_script_plays_as_written()
    {
        QFETCH(int, script);
        m_box.reset();
        m_beeps = 0;
        m_form = std::make_unique<TQorGemwrightMainForm>();
        m_form->show();
        m_form->activateWindow();
        waiting::untilActive(m_form.get());
        for (const testing_support::ScriptLine &line :
             scripts()[static_cast<std::size_t>(script)].lines) {
            play(line);
            if (QTest::currentTestFailed())
                break;
        }
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_form.reset();
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    waiting::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    waiting::runTests<WindowScriptsTest>(argc, argv);
}

#include "window_scripts_test.moc"
