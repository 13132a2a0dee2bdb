#include "ProgramStart.h"

#include "FontSubstitutes.h"
#include "PrefixAtStart.h"
#include "ProductIcon.h"
#include "SYS_KORVEL.h"
#include "ShapedForm.h"

#include <QApplication>

bool StartProgram()
{
    InstallFontSubstitutes();
    InstallPictureWindowAccessible();
    QApplication::setWindowIcon(ProductIcon());
    if (!platform::OpenPrefixAtStart())
        return false;
    InitStartFolder();
    return true;
}
