// The uninstaller's pictures under its real window: a button drawn under every click area, the
// places read from the window (whose pictures lie one pixel to the right).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "ClickArea.h"
#include "ProductArt.h"
#include "TestApp.h"
#include "UUnInstall.h"
#include "UUnInstallBuffer.h"

TEST(UninstallerArt, ButtonDrawnUnderEveryClickArea)
{
    TestApp();
    TForm2 buffer;
    TForm1 uninstaller(&buffer);
    const auto place = [&](ClickArea* area) {
        return art::PlaceOnPicture(area, uninstaller.Image1);
    };
    art::ExpectButtonUnder(":/uninstall/question.png", "Uhm..NO!", place(uninstaller.Image2));
    art::ExpectButtonUnder(":/uninstall/question.png", "Yes", place(uninstaller.Image3));
    art::ExpectButtonUnder(":/uninstall/farewell.png", "Exit", place(uninstaller.Image4));
}
