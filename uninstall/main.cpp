// The uninstaller: moves itself to C:\TEMP, then removes the installation it was started from.
#include "DesktopEntries.h"
#include "Dialogs.h"
#include "Files.h"
#include "ProgramStart.h"
#include "QtArguments.h"
#include "SYS_KORVEL.h"
#include "UUnInstall.h"
#include "UUnInstallBuffer.h"
#include "UninstallRuns.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.Count(), qtArguments.Values());
    // The same names from the install folder and from the copy in C:\TEMP, as its menu entry
    // gives them.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kUninstallerDesktopFileName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kUninstallerWindowClass));
    if (!StartProgram())
        return 1;

    const std::string own = platform::ExeFolder();
    if (!IsSecondRun(own)) {
        if (IsStartedCopy())
            return 0; // a copy that does not know where it is starts nothing

        try {
            HandOverToTempCopy(own, platform::ExeName());
        } catch (const std::exception& e) {
            platform::ShowException(e);
        }
        return 0;
    }

    InstallPath = ReadHandedOverPath();
    if (!IsRemovableInstallPath(InstallPath))
        return 0;

    TForm2 form2;
    TForm1 form1(&form2);
    form1.show();
    const int result = app.exec();
    InstallPath.clear();
    return result;
}
