// The installer: copies the wallpaper wizard and its companions into an install folder.
#include "FontSubstitutes.h"
#include "ProductIcon.h"
#include "QtArguments.h"
#include "SYS_KORVEL.h"
#include "UInstall.h"
#include "UInstallBuffer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    InstallFontSubstitutes();
    InitStartFolder();
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.Count(), qtArguments.Values());
    QApplication::setWindowIcon(ProductIcon());
    TForm2 form2;
    TForm1 form1(&form2);
    form1.show();
    return app.exec();
}
