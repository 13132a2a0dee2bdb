// The installer's window, driven through its click areas offscreen: the install folder, the
// whole installation, its failures, and the two ways out.
#include "UInstall.h"
#include "UInstallBuffer.h"

#include "ClickArea.h"
#include "Dialogs.h"
#include "PrefixFixture.h"
#include "SYS_KORVEL.h"
#include "Shell.h"
#include "ShellLink.h"
#include "TestApp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/mount.h>

namespace fs = std::filesystem;
using platform::DialogSeam;

namespace
{

const std::string kDefaultFolder = "C:\\Program Files\\Korvel Software\\Trovik\\";
const std::string kSetup = "C:\\Setup\\";

struct DataFile {
    std::string source, installed, bytes;
};

const std::vector<DataFile>& DataFiles()
{
    static const std::vector<DataFile> files = {
        {"Trovik.Exe", "Trovik.exe",
         std::string("\x7f"
                     "ELF wizard\0\x01",
                     13)},
        {"UnInstall.Exe", "Uninstall.exe", "uninstaller"},
        {"MobilePhone.txt", "MobilePhone.txt", "scrambled catalogue\r\n"},
        {"TrovikSND.mp3", "TrovikSND.mp3", std::string(5000, '\x55')},
    };
    return files;
}

void Click(QWidget* area)
{
    ASSERT_TRUE(area->isVisible()) << area->objectName().toStdString();
    QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
}

bool SamePicture(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

class InstallerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        DialogSeam::Enable(true);
        DialogSeam::Reset();
        platform::SetShellHandlerForTests([this](const platform::ShellRequest& r) {
            started.push_back(r);
            return shellSucceeds;
        });
        MakeWinFolders(kSetup + "Data");
        for (const DataFile& f : DataFiles())
            WriteWinFile(kSetup + "Data\\" + f.source, f.bytes);
        fs::permissions(Host(kSetup + "Data\\Trovik.Exe"), fs::perms::owner_exec,
                        fs::perm_options::add);

        buffer = std::make_unique<TForm2>();
        form = std::make_unique<TForm1>(buffer.get());
        form->SourceFolder = kSetup;
        form->show();
    }

    void TearDown() override
    {
        platform::SetShellHandlerForTests(nullptr);
        platform::SetRegistryWriteFailureForTests(false);
        DialogSeam::Enable(false);
    }

    void ExpectStartState()
    {
        EXPECT_TRUE(form->Edit1->isVisible());
        EXPECT_TRUE(form->Image2->isVisible());
        EXPECT_TRUE(form->Image3->isVisible());
        EXPECT_FALSE(form->Image5->isVisible());
        EXPECT_FALSE(form->Image6->isVisible());
    }

    void ExpectDoneState()
    {
        EXPECT_TRUE(SamePicture(form->Image1->pixmap(), buffer->Image3->pixmap()));
        EXPECT_FALSE(form->Edit1->isVisible());
        EXPECT_FALSE(form->Image2->isVisible());
        EXPECT_FALSE(form->Image3->isVisible());
        EXPECT_TRUE(form->Image5->isVisible());
        EXPECT_TRUE(form->Image6->isVisible());
        EXPECT_TRUE(form->isVisible());
    }

    void ExpectVerbs(const std::string& command)
    {
        for (const char* extension : {".bmp", ".jpg", ".gif"}) {
            const std::string verb = std::string(extension) + "\\Shell\\SendToMobile";
            EXPECT_EQ(fixture::Value(platform::RootKey::ClassesRoot, verb, ""), "&Send To Mobile");
            EXPECT_EQ(fixture::Value(platform::RootKey::ClassesRoot, verb + "\\Command", ""),
                      command);
        }
    }

    // No shortcut, verb, menu entry or launcher was made for the program.
    void ExpectNothingPointsAtTheProgram()
    {
        EXPECT_FALSE(platform::DirectoryExists(GroupFolder()));
        EXPECT_FALSE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));
        EXPECT_EQ(fixture::Value(platform::RootKey::ClassesRoot, ".jpg\\Shell\\SendToMobile", ""),
                  "<missing>");
        std::vector<std::string> entries;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(std::getenv("HOME"), ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().extension() == ".desktop")
                entries.push_back(it->path().string());
        EXPECT_EQ(entries, std::vector<std::string>{});
    }

    std::string GroupFolder() const
    {
        return fixture::ShellFolder("Programs") + "\\Korvel software\\Trovik\\";
    }

    std::vector<platform::ShellRequest> started;
    bool shellSucceeds = true;
    std::unique_ptr<TForm2> buffer;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(InstallerWindow, StartsWithTheDefaultFolderInTheStartState)
{
    EXPECT_EQ(form->size(), QSize(402, 402));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->InstallFolder(), kDefaultFolder);
    EXPECT_EQ(form->Edit1->text().toStdString(), kDefaultFolder);
    EXPECT_TRUE(form->Edit1->isReadOnly());
    EXPECT_FALSE(form->Edit1->hasFrame());
    EXPECT_EQ(form->Edit1->palette().color(QPalette::Base), QColor(1, 11, 131));
    EXPECT_EQ(form->Edit1->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(form->Edit1->font().family(), QStringLiteral("Trebuchet MS"));
    EXPECT_EQ(form->Edit1->font().pixelSize(), 9);

    const struct {
        const char* name;
        QRect place;
    } controls[] = {
        {"Image1", {0, 0, 401, 400}},   {"Edit1", {80, 184, 241, 20}},
        {"Image2", {117, 240, 44, 52}}, {"Image3", {232, 216, 57, 65}},
        {"Image5", {96, 168, 225, 65}}, {"Image6", {144, 270, 33, 25}},
    };
    for (const auto& c : controls) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.place) << c.name;
    }
    ExpectStartState();
}

TEST_F(InstallerWindow, ChangeDirectoryTakesTheChosenFolderItself)
{
    MakeWinFolders("C:\\Apps");
    const struct {
        std::optional<std::string> chosen;
        std::string folder;
    } cases[] = {
        {std::nullopt, kDefaultFolder}, // cancel, while the folder does not exist yet
        {"C:\\Apps", "C:\\Apps\\"},     {std::nullopt, "C:\\Apps\\"}, // cancel keeps the chosen one
        {"D:\\Apps", "D:\\Apps\\"},     {"C:\\", "C:\\\\"},           // a drive root
    };
    for (const auto& c : cases) {
        DialogSeam::QueueDirectory(c.chosen);
        Click(form->Image2);
        EXPECT_EQ(form->InstallFolder(), c.folder);
        EXPECT_EQ(form->Edit1->text().toStdString(), c.folder);
        EXPECT_TRUE(form->isVisible());
    }
    ExpectStartState();
    ASSERT_EQ(DialogSeam::BrowserCaptions().size(), std::size(cases));
    EXPECT_EQ(DialogSeam::BrowserCaptions()[0], "Install directory");
    // The browser starts on the install folder only when that exists.
    EXPECT_EQ(DialogSeam::BrowserStartFolders()[0], "");
    EXPECT_EQ(DialogSeam::BrowserStartFolders()[2], "C:\\Apps");
}

TEST_F(InstallerWindow, ChangeDirectoryOpensAtTheDesktopWhileTheFolderIsMissing)
{
    const fs::path desktop = fs::path(std::getenv("HOME")) / "Desktop";
    fs::create_directories(desktop);
    MakeWinFolders("C:\\Apps");
    DialogSeam::QueueDirectory("C:\\Apps");
    Click(form->Image2); // the default folder does not exist, and nothing is named "Directory"
    DialogSeam::QueueDirectory(std::nullopt);
    Click(form->Image2);
    EXPECT_EQ(DialogSeam::BrowserOpenedAt(),
              (std::vector<std::string>{desktop.string(), Host("C:\\Apps").string()}));
}

TEST_F(InstallerWindow, GoInstallsEverythingAndShowsDone)
{
    Click(form->Image3);

    for (const DataFile& f : DataFiles())
        EXPECT_EQ(ReadWinFile(kDefaultFolder + f.installed), f.bytes) << f.installed;
    const auto mode = fs::status(Host(kDefaultFolder + "Trovik.exe")).permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);

    const std::string trovik = kDefaultFolder + "Trovik.exe";
    EXPECT_EQ(platform::ReadShellLink(GroupFolder() + "Trovik.lnk").Target, trovik);
    EXPECT_EQ(platform::ReadShellLink(GroupFolder() + "Uninstall.lnk").Target,
              kDefaultFolder + "Uninstall.exe");
    const auto desktop = platform::ReadShellLink(fixture::ShellFolder("Desktop") + "\\Trovik.lnk");
    EXPECT_EQ(desktop.Target, trovik);
    EXPECT_EQ(desktop.WorkingDirectory, "C:\\Program Files\\Korvel Software\\Trovik");
    ExpectVerbs(trovik);
    ExpectDoneState();
    EXPECT_TRUE(DialogSeam::Shown().empty());
    EXPECT_TRUE(started.empty());
}

TEST_F(InstallerWindow, InstallingAgainOverwritesTheFiles)
{
    Click(form->Image3);
    WriteWinFile(kSetup + "Data\\MobilePhone.txt", "newer catalogue");

    TForm1 again(buffer.get());
    again.SourceFolder = kSetup;
    again.show();
    Click(again.Image3);
    EXPECT_EQ(ReadWinFile(kDefaultFolder + "MobilePhone.txt"), "newer catalogue");
    ExpectVerbs(kDefaultFolder + "Trovik.exe");
}

TEST_F(InstallerWindow, ADeepFolderAndADriveRootAreBothInstalledInto)
{
    MakeWinFolders("C:\\Apps");
    for (const std::string chosen : {"C:\\Apps\\One\\Two\\Three", "C:\\"}) {
        TForm1 window(buffer.get());
        window.SourceFolder = kSetup;
        window.show();
        DialogSeam::QueueDirectory(chosen);
        Click(window.Image2);
        Click(window.Image3);
        EXPECT_EQ(ReadWinFile(chosen + "\\Trovik.exe"), DataFiles()[0].bytes) << chosen;
        EXPECT_TRUE(window.Image5->isVisible()) << chosen;
    }
}

// Desktop entries hold UTF-8 text only: for a folder named in other bytes the installer writes
// none, says why once, and installs everything else.
TEST_F(InstallerWindow, AFolderThatIsNotUtf8GetsNoDesktopEntriesAndAMessage)
{
    const std::string chosen = "C:\\Programme \xE9t\xE9"; // Latin-1 bytes
    MakeWinFolders(chosen);
    DialogSeam::QueueDirectory(chosen);
    Click(form->Image2);
    Click(form->Image3);
    EXPECT_EQ(ReadWinFile(chosen + "\\Trovik.exe"), DataFiles()[0].bytes);
    EXPECT_TRUE(platform::FileExists(GroupFolder() + "Trovik.lnk"));
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_NE(DialogSeam::Shown()[0].find("is not valid UTF-8 text"), std::string::npos)
        << DialogSeam::Shown()[0];
    ExpectDoneState();
}

TEST_F(InstallerWindow, WithoutTheDataFolderNothingPointsAtAMissingProgram)
{
    form->SourceFolder = "C:\\Nowhere\\";
    Click(form->Image3);
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_EQ(DialogSeam::Shown()[0],
              "Trovik.exe could not be copied from \"C:\\Nowhere\\Data\\Trovik.Exe\" into \"" +
                  kDefaultFolder +
                  "\": the file to copy is missing. No shortcut or menu entry was made. Mend "
                  "that or choose another folder, then press GO! again.");
    ExpectNothingPointsAtTheProgram();
    EXPECT_TRUE(form->Image3->isVisible()); // GO! repeats the installation
    EXPECT_FALSE(form->Image5->isVisible());
}

TEST_F(InstallerWindow, OnAFullDiskGoEndsInAMessageNamingTheFileAndTheCause)
{
    // A real small file system, full before the copy starts.
    const std::string full = "C:\\Full\\";
    MakeWinFolders(full);
    const fs::path mountPoint = Host(full);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    {
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    WriteWinFile(kSetup + "Data\\Trovik.Exe", std::string(20000, '\x7f'));

    DialogSeam::QueueDirectory("C:\\Full");
    Click(form->Image2);
    Click(form->Image3);

    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    const std::string& message = DialogSeam::Shown()[0];
    EXPECT_TRUE(message.starts_with("Trovik.exe could not be copied")) << message;
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_NE(message.find(full), std::string::npos) << message;
    EXPECT_FALSE(platform::FileExists(full + "Trovik.exe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(mountPoint), fs::directory_iterator()), 1)
        << "no half-copied file is left";
    ExpectNothingPointsAtTheProgram();

    // With room made, GO! installs.
    fs::remove(mountPoint / "filler");
    Click(form->Image3);
    EXPECT_TRUE(ReadWinFile(full + "Trovik.exe") == std::string(20000, '\x7f'));
    EXPECT_EQ(platform::ReadShellLink(GroupFolder() + "Trovik.lnk").Target, full + "Trovik.exe");
    ExpectDoneState();
}

TEST_F(InstallerWindow, ARegistryErrorKeepsInstallingWithGoActive)
{
    platform::SetRegistryWriteFailureForTests(true);
    Click(form->Image3);

    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_NE(DialogSeam::Shown()[0].find("Failed"), std::string::npos) << DialogSeam::Shown()[0];
    EXPECT_TRUE(SamePicture(form->Image1->pixmap(), buffer->Image2->pixmap()));
    EXPECT_FALSE(form->Edit1->isVisible());
    EXPECT_TRUE(form->Image2->isVisible());
    EXPECT_TRUE(form->Image3->isVisible());
    EXPECT_FALSE(form->Image5->isVisible());
    // The files and links came before the verbs.
    EXPECT_TRUE(platform::FileExists(kDefaultFolder + "Trovik.exe"));
    EXPECT_TRUE(platform::FileExists(GroupFolder() + "Uninstall.lnk"));

    platform::SetRegistryWriteFailureForTests(false);
    Click(form->Image3); // GO! repeats the whole installation
    ExpectVerbs(kDefaultFolder + "Trovik.exe");
    ExpectDoneState();
}

TEST_F(InstallerWindow, LetsStartRunsTheInstalledWizardInItsFolderAndCloses)
{
    Click(form->Image3);
    started.clear();
    Click(form->Image5);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Verb, "open");
    EXPECT_EQ(started[0].File, kDefaultFolder + "Trovik.exe");
    EXPECT_EQ(started[0].Parameters, "");
    EXPECT_EQ(started[0].Directory, kDefaultFolder);
    EXPECT_EQ(started[0].Show, platform::SW_SHOWNORMAL);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(DialogSeam::Shown().empty());
}

// A wizard that cannot start is told of in the installer's own message, which names the
// program and the system's cause; the installer stays at Done. The real shell starts the
// installed files here: a program that is no program for this system, and none at all.
TEST_F(InstallerWindow, LetsStartThatCannotStartTheWizardSaysWhyAndStays)
{
    Click(form->Image3);
    platform::SetShellHandlerForTests(nullptr);
    const struct {
        const char* what;
        std::function<void()> damage;
        const char* cause;
    } cases[] = {
        {"not a program of this system", [] {}, "Exec format error"},
        {"deleted", [] { platform::DeleteFile(kDefaultFolder + "Trovik.exe"); },
         "the file does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogSeam::Reset();
        c.damage();
        Click(form->Image5);
        ASSERT_EQ(DialogSeam::Shown().size(), 1u);
        const std::string& text = DialogSeam::Shown()[0];
        EXPECT_EQ(text.rfind(
                      "Trovik could not be started from \"" + kDefaultFolder + "Trovik.exe\": ", 0),
                  0u)
            << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_TRUE(form->isVisible());
        ExpectDoneState();
    }
}

TEST_F(InstallerWindow, ExitCloses)
{
    Click(form->Image3);
    Click(form->Image6);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(started.empty());
}
