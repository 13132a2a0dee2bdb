// The installer's pictures under its real window: a button drawn under every click area and
// plain room for the folder field, their places read from the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "ClickArea.h"
#include "ProductArt.h"
#include "TestApp.h"
#include "UInstall.h"
#include "UInstallBuffer.h"

TEST(InstallerArt, ButtonDrawnUnderEveryClickArea)
{
    TestApp();
    TForm2 buffer;
    TForm1 installer(&buffer);
    const auto place = [&](ClickArea* area) { return art::PlaceOnPicture(area, installer.Image1); };
    art::ExpectButtonUnder(":/install/start.png", "Change directory", place(installer.Image2));
    art::ExpectButtonUnder(":/install/start.png", "GO!", place(installer.Image3));
    art::ExpectButtonUnder(":/install/done.png", "LET'S START!", place(installer.Image5));
    art::ExpectButtonUnder(":/install/done.png", "Exit", place(installer.Image6));
}

TEST(InstallerArt, FolderFieldLiesOnPlainColour)
{
    TestApp();
    TForm2 buffer;
    TForm1 installer(&buffer);
    const QRect field = art::PlaceOnPicture(installer.Edit1, installer.Image1);
    const QImage image = art::Load(":/install/start.png");
    int stray = 0;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            stray += image.pixelColor(x, y) != QColor(1, 11, 131);
    EXPECT_EQ(stray, 0);
}
