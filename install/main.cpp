// The installer: copies the wallpaper wizard and its companions into an install folder.
#include "ProgramStart.h"
#include "QtArguments.h"
#include "UInstall.h"
#include "UInstallBuffer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.Count(), qtArguments.Values());
    if (!StartProgram())
        return 1;
    TForm2 form2;
    TForm1 form1(&form2);
    form1.show();
    return app.exec();
}
