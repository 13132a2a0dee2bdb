// Trovik, the wallpaper wizard. Command-line arguments are ignored.
#include <QApplication>
#include <stdlib.h>
#include <unistd.h>

#include "DesktopEntries.h"
#include "ProgramStart.h"
#include "QtArguments.h"
#include "SYS_KORVEL.h"
#include "UDialog.h"
#include "UDialogImageBuffer.h"
#include "UImageBuffer.h"
#include "UMain.h"
#include "WebEngineStart.h"
#include "WizardResources.h"

int main(int argc, char* argv[])
{
    // The push page's browser keeps its sandbox, except as root, where the sandbox cannot
    // start; a value set by the user is kept either way.
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    DeferSharedOpenGLContext();
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.Count(), qtArguments.Values());
    // The desktop finds the menu entry by these: the Wayland app_id and the X11 window class.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kWizardDesktopFileName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kWizardWindowClass));
    InitWizardResources();
    if (!StartProgram())
        return 1;

    // The main window first: its FormCreate runs before the picture stores and the message
    // window exist, as it always has.
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4(Form1); // opens over the wizard, on Wayland too
    Form1->show();
    const int result = app.exec();

    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    return result;
}
