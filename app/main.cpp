// The program's entry point: the application object, the main window and the message loop.
#include "runtime/float_environment.h"
#include "ui/Unit1.h"
#include "ui/program_end.h"

#include <QApplication>
#include <QIcon>

namespace
{

// The name the toolkit is given when the system passes none.
char fallbackName[] = "gemwright";

} // namespace

int main(int argc, char *argv[])
{
    // The program reads no command line: the toolkit gets the program name alone, so options
    // such as -reverse, -style or -stylesheet change nothing. Qt keeps a reference to the count.
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    QApplication application(toolkitArgc, toolkitArgv);
    application.setWindowIcon(QIcon(QStringLiteral(":/identity/gemwright.png")));
    // Ties the window to its installed desktop entry where the window system asks for it (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.gemwright.gemwright"));
    // After the application object, whose platform plugin and its libraries are loaded by now and
    // could have left another x87 control word; before the first calculation.
    runtime::setExtendedFloatEnvironment();

    int status = 0;
    {
        // Building the window runs FormCreate, so the first results are in place before it shows.
        TQorGemwrightMainForm window;
        QorGemwrightMainForm = &window;
        window.show();
        // Closing the window ends the loop; nothing is asked or saved on the way out.
        status = QApplication::exec();
        QorGemwrightMainForm = nullptr;
    }
    // The window is gone and nothing is left to do: the process ends here, without the
    // toolkit's teardown, which can hang on Wayland (ui/program_end.h).
    ui::endProgram(status);
}
