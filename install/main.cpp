// The installer: copies the wallpaper wizard and its companions into an install folder.
#include "FontSubstitutes.h"
#include "PrefixAtStart.h"
#include "ProductIcon.h"
#include "QtArguments.h"
#include "SYS_KORVEL.h"
#include "UInstall.h"
#include "UInstallBuffer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    InstallFontSubstitutes();
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.Count(), qtArguments.Values());
    QApplication::setWindowIcon(ProductIcon());
    // The start folder is a drive path, so the prefix comes first, with a window to refuse it.
    if (!platform::OpenPrefixAtStart())
        return 1;
    InitStartFolder();
    TForm2 form2;
    TForm1 form1(&form2);
    form1.show();
    return app.exec();
}
