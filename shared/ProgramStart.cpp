#include "ProgramStart.h"

#include "FontSubstitutes.h"
#include "PrefixAtStart.h"
#include "ProductIcon.h"
#include "SYS_KORVEL.h"

#include <QApplication>

bool StartProgram()
{
    InstallFontSubstitutes();
    QApplication::setWindowIcon(ProductIcon());
    if (!platform::OpenPrefixAtStart())
        return false;
    InitStartFolder();
    return true;
}
