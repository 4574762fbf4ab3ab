// The program's entry point: the application object, the main window and the message loop.
#include "runtime/float_environment.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/identity/gemwright.png")));
    // After the application object, whose platform plugin and its libraries are loaded by now and
    // could have left another x87 control word; before the first calculation.
    runtime::setExtendedFloatEnvironment();

    // Building the window runs FormCreate, so the first results are in place before it shows.
    TQorGemwrightMainForm window;
    QorGemwrightMainForm = &window;
    window.show();
    // Closing the window ends the loop; nothing is asked or saved on the way out.
    const int status = QApplication::exec();
    QorGemwrightMainForm = nullptr;
    return status;
}
