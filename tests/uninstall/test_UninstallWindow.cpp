// The uninstaller's window offscreen: refusal, and the removal of a standard installation.
#include "UUnInstall.h"
#include "UUnInstallBuffer.h"

#include "ClickArea.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "PrefixFixture.h"
#include "SYS_KORVEL.h"
#include "TestApp.h"
#include "UninstallerFiles.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::DialogSeam;

namespace
{

// The trailing backslash lets the tests append a file name directly, so kInstall + "Trovik.exe" is
// a full path.
const std::string kInstall = "C:\\Program Files\\Korvel Software\\Trovik\\";
using fixture::kHandOff;

// ASSERT_TRUE returns from this helper only: a hidden area is reported and not clicked, but the
// calling test goes on with its next line.
void Click(QWidget* area)
{
    ASSERT_TRUE(area->isVisible()) << area->objectName().toStdString();
    QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
}

// What the installer and a few wizard sessions leave behind.
const char* const kProgramFiles[] = {
    "Trovik.exe",          "Uninstall.exe",         "MobilePhone.txt",       "TrovikSND.mp3",
    "trovik.ini",          "240101120000Beach.bmp", "240101120000Beach.jpg", "240202130000Cat.bmp",
    "050312143005a.b.jpg",
};

class UninstallWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        DialogSeam::Enable(true);
        // The tests compare Beeps() and Shown() as exact totals, so nothing an earlier test caused
        // may still be counted.
        DialogSeam::Reset();
        MakeWinFolders(kInstall);
        for (const char* name : kProgramFiles)
            WriteWinFile(kInstall + name, name);
        CreateShortcut(kInstall + "Trovik.exe", slProgramGroup, "Trovik");
        CreateShortcut(kInstall + "Uninstall.exe", slProgramGroup, "Trovik");
        CreateShortcut(kInstall + "Trovik.exe", slDesktop, "");
        platform::TIniFile(kHandOff).WriteString("uninstall", "path", kInstall);

        // InstallPath lives outside the fixture and would carry over into the next test, so
        // TearDown empties it again.
        InstallPath = kInstall;
        buffer = std::make_unique<TForm2>();
        form = std::make_unique<TForm1>(buffer.get());
        form->show();
    }

    void TearDown() override
    {
        InstallPath.clear();
        DialogSeam::Enable(false);
    }

    std::string Programs() const { return fixture::ShellFolder("Programs"); }
    std::string Desktop() const { return fixture::ShellFolder("Desktop"); }

    // Members are destroyed in reverse order, so the form goes first, while the TForm2 whose
    // pointer it was given still exists. Keep buffer declared above form.
    std::unique_ptr<TForm2> buffer;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(UninstallWindow, AsksWithRefusalAndYes)
{
    EXPECT_EQ(form->size(), QSize(401, 409));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    // Places are x, y, width, height: Image1 starts one pixel in and its 400 columns end at the
    // right edge of the 401 wide form. Image4 belongs to the farewell and starts hidden.
    const struct {
        const char* name;
        QRect place;
        bool visible;
    } controls[] = {
        {"Image1", {1, 0, 400, 407}, true},
        {"Image2", {104, 200, 105, 73}, true},
        {"Image3", {232, 216, 57, 33}, true},
        {"Image4", {136, 260, 49, 33}, false},
    };
    for (const auto& c : controls) {
        // The lookup goes by object name, so a control that loses its name fails here too. The
        // null check has to be an ASSERT because the next lines use the pointer.
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.place) << c.name;
        EXPECT_EQ(w->isVisible(), c.visible) << c.name;
    }
}

TEST_F(UninstallWindow, RefusalDeletesNothing)
{
    Click(form->Image2);
    EXPECT_FALSE(form->isVisible());
    for (const char* name : kProgramFiles)
        EXPECT_TRUE(platform::FileExists(kInstall + name)) << name;
    EXPECT_TRUE(platform::FileExists(Desktop() + "\\Trovik.lnk"));
    EXPECT_TRUE(platform::FileExists(kHandOff));
    EXPECT_EQ(DialogSeam::Beeps(), 0);
}

TEST_F(UninstallWindow, YesRemovesTheWholeInstallation)
{
    // The simulated click is handled before Click returns, so the whole removal must have finished
    // by then; the checks below wait for nothing.
    Click(form->Image3);

    for (const char* name : kProgramFiles)
        EXPECT_FALSE(platform::FileExists(kInstall + name)) << name;
    EXPECT_FALSE(platform::DirectoryExists(kInstall));
    // Only the program's own folder goes; the parent folder above it stays.
    EXPECT_TRUE(platform::DirectoryExists("C:\\Program Files\\Korvel Software"));
    EXPECT_FALSE(platform::FileExists(Desktop() + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::DirectoryExists(Programs() + "\\Korvel software"));
    EXPECT_FALSE(platform::FileExists(kHandOff));
    EXPECT_TRUE(platform::DirectoryExists("C:\\TEMP"));
    EXPECT_EQ(DialogSeam::Beeps(), 2);
    EXPECT_TRUE(DialogSeam::Shown().empty());

    EXPECT_TRUE(form->isVisible());
    // QPixmap has no pixel comparison, so both sides are turned into images. The farewell
    // background must be the picture held by the TForm2 passed to the form.
    EXPECT_EQ(form->Image1->pixmap().toImage(), buffer->Image1->pixmap().toImage());
    EXPECT_FALSE(form->Image2->isVisible());
    EXPECT_FALSE(form->Image3->isVisible());
    EXPECT_TRUE(form->Image4->isVisible());
    Click(form->Image4);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(UninstallWindow, TheUsersOwnThingsInTheInstallFolderStay)
{
    // A note, photos (some named with long digit runs, as cameras and web apps name them), a
    // subfolder with a picture, an export-shaped .bmp that links to a picture elsewhere, and a
    // note in the program group.
    WriteWinFile(kInstall + "my notes.txt", "mine");
    // The exports that are removed start with twelve digits that read as a date and time, then a
    // name, then .bmp or .jpg, as in 240101120000Beach.bmp. These come close but miss: 12345678901
    // has eleven digits, 123456789012.bmp has no name after them, .png is another type, and
    // 991332256199 would mean month 13 and day 32.
    const char* const photos[] = {"IMG_0412.JPG",          "x.jpg",
                                  "20240101_1200.jpg",     "12345678901.bmp",
                                  "123456789012.bmp",      "123456789012x.png",
                                  "1686829200000.jpg",     "20230615123456.jpg",
                                  "991332256199photo.jpg", "123456789012X.BMP"};
    const std::string group = Programs() + "\\Korvel software\\Trovik\\";
    WriteWinFile(group + "my notes.txt", "mine too");
    for (const char* photo : photos)
        WriteWinFile(kInstall + photo, photo);
    // A folder whose name ends like a picture's: neither it nor its content may be taken for a
    // file to delete.
    MakeWinFolders(kInstall + "Saved.jpg");
    WriteWinFile(kInstall + "Saved.jpg\\keep.jpg", "mine too");
    MakeWinFolders("C:\\Mine");
    WriteWinFile("C:\\Mine\\portrait.bmp", "precious");
    // The link's name has the full export shape, so the link itself is removed, but the deletion
    // must not follow it to the portrait.
    fs::create_symlink(Host("C:\\Mine\\portrait.bmp"), Host(kInstall + "050312143005portrait.bmp"));

    Click(form->Image3);

    for (const char* name : kProgramFiles)
        EXPECT_FALSE(platform::FileExists(kInstall + name)) << name;
    // symlink_status looks at the link and not at its target, so this holds only when the link
    // itself is gone.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Host(kInstall + "050312143005portrait.bmp"))));
    // Each photo was written with its own name as content, so this proves it unchanged and not
    // merely present.
    for (const char* photo : photos)
        EXPECT_EQ(ReadWinFile(kInstall + photo), photo);
    EXPECT_EQ(ReadWinFile("C:\\Mine\\portrait.bmp"), "precious");
    EXPECT_EQ(ReadWinFile(kInstall + "my notes.txt"), "mine");
    EXPECT_EQ(ReadWinFile(kInstall + "Saved.jpg\\keep.jpg"), "mine too");
    // The folder can't go while the user's files are in it; this must not keep the farewell from
    // appearing.
    EXPECT_TRUE(platform::DirectoryExists(kInstall));
    EXPECT_EQ(ReadWinFile(group + "my notes.txt"), "mine too");
    // The rest of the removal went on all the same.
    EXPECT_FALSE(platform::FileExists(Desktop() + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::FileExists(group + "Trovik.lnk"));
    EXPECT_FALSE(platform::FileExists(group + "Uninstall.lnk"));
    EXPECT_FALSE(platform::FileExists(kHandOff));
    EXPECT_TRUE(form->Image4->isVisible());
}
