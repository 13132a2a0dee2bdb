// The desktop twins on a real X server, from install to removal: the packaged installer writes
// the entries, the desktop's own launcher (gio launch) starts the installed wizard and
// uninstaller from them, every window carries the product icon, and the removal leaves nothing
// of ours in the data folder or on the desktop. Installing changes no default program of a
// picture type, and the Nautilus script starts the wizard too. Once with the default prefix,
// once with a prefix whose path holds a space.
#include "DesktopEntries.h"

#include "DesktopFixture.h"
#include "PackageRun.h"
#include "PictureCompare.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"
#include "ProductIcon.h"
#include "TestApp.h"
#include "XDriver.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using fixture::ClickUntil;
using fixture::DesktopHome;
using fixture::kInstallFolder;
using fixture::PackageFolder;
using fixture::StartInstaller;
using fixture::Stop;
using fixture::WaitFor;
using fixture::WindowOf;

namespace
{

std::string Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed().toStdString();
}

// The icons in a window's _NET_WM_ICON, as xprop reads them: width, height, then ARGB pixels.
std::vector<QImage> WindowIcons(const std::string& window)
{
    const std::string out = Run("xprop", {"-id", QString::fromStdString(window), "-notype", "-f",
                                          "_NET_WM_ICON", "32c", "_NET_WM_ICON"});
    const std::size_t equals = out.find('=');
    if (equals == std::string::npos)
        return {};
    std::vector<quint32> values;
    for (const QString& number :
         QString::fromStdString(out.substr(equals + 1)).split(',', Qt::SkipEmptyParts))
        values.push_back(number.trimmed().toUInt());
    std::vector<QImage> icons;
    for (std::size_t at = 0; at + 2 <= values.size();) {
        const int w = static_cast<int>(values[at]), h = static_cast<int>(values[at + 1]);
        at += 2;
        if (w <= 0 || h <= 0 || at + static_cast<std::size_t>(w) * h > values.size())
            break;
        QImage icon(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                icon.setPixel(x, y, values[at++]);
        icons.push_back(icon);
    }
    return icons;
}

// The window's X11 class, the second string of WM_CLASS, is the one its entry names, so that
// the desktop finds the entry of a running window.
void ExpectWindowClass(const std::string& window, const fs::path& entry)
{
    const std::string out = Run("xprop", {"-id", QString::fromStdString(window), "WM_CLASS"});
    EXPECT_TRUE(out.ends_with(", \"" + fixture::EntryValue(entry, "StartupWMClass") + "\""))
        << out << " against " << entry;
}

// The window carries the product icon. With a screenshot folder, its 48-pixel icon is drawn as
// a task bar shows it, beside the window's name.
void ExpectProductIcon(const std::string& window, const std::string& shotName)
{
    const std::vector<QImage> icons = WindowIcons(window);
    ASSERT_FALSE(icons.empty()) << "no _NET_WM_ICON on " << shotName;
    const auto icon48 = std::find_if(icons.begin(), icons.end(),
                                     [](const QImage& icon) { return icon.width() == 48; });
    ASSERT_NE(icon48, icons.end()) << shotName;
    // Qt keeps a window icon premultiplied and un-premultiplies it for the X server, so its
    // semi-transparent edge comes back within a level or two of the shipped PNG.
    EXPECT_TRUE(LooksLike(*icon48, QImage::fromData(ProductIconPng(48)))) << shotName;

    const char* dir = std::getenv("TROVIK_SCREENSHOT_DIR");
    if (!dir || shotName.empty())
        return;
    QImage bar(240, 60, QImage::Format_ARGB32);
    bar.fill(QColor(40, 42, 48));
    QPainter p(&bar);
    p.drawImage(6, 6, *icon48);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRect(64, 0, 170, 60), Qt::AlignVCenter,
               QString::fromStdString(
                   fixture::XDoTool({"getwindowname", QString::fromStdString(window)})));
    p.end();
    QDir().mkpath(QString::fromLocal8Bit(dir));
    bar.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(shotName) + ".png");
}

// What an application menu shows for the entry: its Name beside its Icon, looked up in the
// icon theme at 48 pixels as menus do, so the icon must really be installed under that name.
void ExpectMenuItem(const fs::path& entry)
{
    TestApp();
    const QString iconName = QString::fromStdString(fixture::EntryValue(entry, "Icon"));
    QIcon::setThemeName(QStringLiteral("hicolor"));
    // The user's data folder first, then the system's, where the theme's index lives.
    QIcon::setThemeSearchPaths(
        {QString::fromStdString((fs::path(std::getenv("XDG_DATA_HOME")) / "icons").string()),
         QStringLiteral("/usr/share/icons")});
    const QIcon icon = QIcon::fromTheme(iconName);
    ASSERT_FALSE(icon.isNull()) << iconName.toStdString();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));

    QListWidget menu;
    menu.setObjectName(QStringLiteral("menu"));
    menu.setIconSize(QSize(48, 48));
    menu.setStyleSheet(QStringLiteral("QListWidget { background: #f4f4f4; font-size: 15px; }"));
    menu.addItem(
        new QListWidgetItem(icon, QString::fromStdString(fixture::EntryValue(entry, "Name"))));
    menu.resize(260, 64);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage shot = menu.grab().toImage();
    if (const char* dir = std::getenv("TROVIK_SCREENSHOT_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + "/menu-entry-48.png");
    }
    const QImage drawn = icon.pixmap(48).toImage();
    EXPECT_EQ(drawn.size(), QSize(48, 48));
}

// Starts an entry with the desktop's launcher, in an environment that names no prefix: the
// entry itself must lead the program to it.
void GioLaunch(const fs::path& entry)
{
    QProcess gio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KORVEL_PREFIX"));
    gio.setProcessEnvironment(env);
    gio.setProcessChannelMode(QProcess::ForwardedChannels);
    gio.start(QStringLiteral("gio"), {"launch", QString::fromStdString(entry.string())});
    ASSERT_TRUE(gio.waitForFinished(60000));
    EXPECT_EQ(gio.exitCode(), 0) << entry;
}

// A viewer that the system registers for the picture types, with no default pinned anywhere,
// in a system data folder of the test's own ahead of the machine's.
class SystemViewer
{
public:
    explicit SystemViewer(const fs::path& root)
    {
        if (const char* old = std::getenv("XDG_DATA_DIRS"))
            old_ = old;
        const fs::path applications = root / "applications";
        fs::create_directories(applications);
        std::ofstream(applications / "trovik-test-viewer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\n"
               "MimeType=image/jpeg;image/bmp;image/gif;\n";
        Run("update-desktop-database", {QString::fromStdString(applications.string())});
        ::setenv("XDG_DATA_DIRS", (root.string() + ":/usr/local/share:/usr/share").c_str(), 1);
    }
    ~SystemViewer()
    {
        if (old_)
            ::setenv("XDG_DATA_DIRS", old_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_DIRS");
    }

private:
    std::optional<std::string> old_;
};

// The default program of each picture type, as gio and as xdg-mime name it.
std::string Defaults()
{
    std::string defaults;
    for (const char* type : {"image/jpeg", "image/bmp", "image/gif"}) {
        const std::string gio = Run("gio", {"mime", type});
        defaults += type;
        defaults += ": " + gio.substr(0, gio.find('\n')) + " | " +
                    Run("xdg-mime", {"query", "default", type}) + "\n";
    }
    return defaults;
}

// Starts the Nautilus script as Nautilus does: in the picture's folder, with the picture as its
// argument, in an environment that names no prefix.
void RunNautilusScript(const fs::path& script, const fs::path& picture)
{
    EXPECT_EQ(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    QProcess nautilus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KORVEL_PREFIX"));
    env.insert(QStringLiteral("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"),
               QString::fromStdString(picture.string() + "\n"));
    nautilus.setProcessEnvironment(env);
    nautilus.setWorkingDirectory(QString::fromStdString(picture.parent_path().string()));
    nautilus.setProgram(QString::fromStdString(script.string()));
    nautilus.setArguments({QString::fromStdString(picture.filename().string())});
    EXPECT_TRUE(nautilus.startDetached()); // the wizard outlives the script, as under Nautilus
}

// Every file under the data folder and the desktop that is not the user's own, the MIME
// cache that update-desktop-database keeps (checked for our names instead) or the prefix.
std::vector<std::string> LeftOvers(const DesktopHome& home, const std::vector<fs::path>& theirs)
{
    std::vector<std::string> left;
    const fs::path prefix = platform::PrefixFolder();
    for (const fs::path& top : {home.DataHome(), home.Desktop()}) {
        for (auto it = fs::recursive_directory_iterator(top); it != fs::end(it); ++it) {
            if (it->path() == prefix) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory())
                continue;
            if (std::find(theirs.begin(), theirs.end(), it->path()) != theirs.end())
                continue;
            if (it->path().filename() == "mimeinfo.cache" &&
                fixture::ReadHostFile(it->path()).find("korvel") == std::string::npos)
                continue;
            left.push_back(it->path().string());
        }
    }
    return left;
}

class DesktopCycle : public ::testing::Test
{
protected:
    DesktopHome home;

    std::vector<fs::path> UsersOwnFiles()
    {
        const std::vector<fs::path> theirs = {
            home.Applications() / "mine.desktop", home.Desktop() / "notes.txt",
            home.DataHome() / "icons/hicolor/48x48/apps/mine.png"};
        for (const fs::path& file : theirs) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "mine";
        }
        return theirs;
    }

    // The wizard runs from the install folder and shows its window; then it is stopped.
    void ExpectWizardRuns(const std::string& shotName)
    {
        const fs::path wizardExe = Host(kInstallFolder + "Trovik.exe");
        pid_t wizard = 0;
        ASSERT_TRUE(WaitFor([&] { return (wizard = fixture::ProcessOf(wizardExe)) != 0; }));
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(wizard) + "/cwd", ec),
                  wizardExe.parent_path());
        const std::string wizardWindow = WindowOf(wizard);
        ASSERT_FALSE(wizardWindow.empty()) << "the wizard shows its window";
        ExpectProductIcon(wizardWindow, shotName);
        ExpectWindowClass(wizardWindow, home.Applications() / kMenuEntryName);
        Stop(wizard);
        WaitFor([&] { return fixture::ProcessOf(wizardExe) == 0; });
    }

    // The whole road: install, start from `launch(entries)`, remove from the menu.
    void Cycle(const fs::path& prefix, const fs::path& startEntry, const std::string& tag)
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server";
        if (!fs::exists(PackageFolder() / "Data" / "Trovik.Exe"))
            GTEST_SKIP() << "build the package first: cmake --build <build> --target dist";
        TestApp();
        ::setenv("KORVEL_PREFIX", prefix.c_str(), 1);
        platform::ResetPrefixForTests();
        const std::vector<fs::path> theirs = UsersOwnFiles();
        const SystemViewer viewer(home.Root() / "system");
        const std::string defaults = Defaults();
        EXPECT_NE(defaults.find("image/gif: Default application for “image/gif”: "
                                "trovik-test-viewer.desktop | trovik-test-viewer.desktop"),
                  std::string::npos)
            << defaults;

        // Install: GO!, then Exit.
        QProcess installer;
        const std::string installWindow = StartInstaller(installer);
        ASSERT_FALSE(installWindow.empty());
        ExpectProductIcon(installWindow, tag.empty() ? "window-icon-install" : "");
        const fs::path script = home.DataHome() / "nautilus/scripts" / kNautilusScriptName;
        ASSERT_TRUE(ClickUntil(installWindow, 260, 248, [&] { return fs::exists(script); }));
        EXPECT_TRUE(
            ClickUntil(installWindow, 160, 282, [&] { return installer.waitForFinished(100); }));
        EXPECT_EQ(Defaults(), defaults) << "installing changed no default";

        const fs::path launcher = home.Desktop() / kDesktopLauncherName;
        for (const fs::path& entry :
             {launcher, home.Applications() / kMenuEntryName,
              home.Applications() / kUninstallEntryName,
              home.DataHome() / "kio/servicemenus" / kDolphinServiceMenuName})
            EXPECT_EQ(fixture::ServiceMenuReport(entry), "") << entry;
        ExpectMenuItem(home.Applications() / kMenuEntryName);

        // The wizard, started by the desktop's launcher, runs in the install folder, and so it
        // does from the Nautilus script on a picture.
        GioLaunch(startEntry);
        ExpectWizardRuns(tag.empty() ? "window-icon-wizard" : "");
        RunNautilusScript(script, home.Desktop() / "holiday.jpg");
        ExpectWizardRuns("");

        // Remove, from the menu: the uninstaller hands over to its copy in C:\TEMP, which asks.
        GioLaunch(home.Applications() / kUninstallEntryName);
        const fs::path tempCopy = Host("C:\\TEMP\\UNINSTALL.EXE");
        pid_t secondRun = 0;
        ASSERT_TRUE(WaitFor([&] { return (secondRun = fixture::ProcessOf(tempCopy)) != 0; }));
        const std::string uninstallWindow = WindowOf(secondRun);
        ASSERT_FALSE(uninstallWindow.empty());
        ExpectProductIcon(uninstallWindow, tag.empty() ? "window-icon-uninstall" : "");
        ExpectWindowClass(uninstallWindow, home.Applications() / kUninstallEntryName);
        EXPECT_TRUE(ClickUntil(uninstallWindow, 260, 232,
                               [&] { return !platform::FileExists("C:\\TEMP\\Uninstall.ini"); }));
        EXPECT_TRUE(ClickUntil(uninstallWindow, 160, 276,
                               [&] { return fixture::ProcessOf(tempCopy) == 0; }));
        Stop(fixture::ProcessOf(tempCopy));

        EXPECT_FALSE(platform::DirectoryExists(kInstallFolder));
        EXPECT_EQ(LeftOvers(home, theirs), std::vector<std::string>());
        EXPECT_EQ(Defaults(), defaults) << "removing changed no default";
        for (const fs::path& file : theirs)
            EXPECT_EQ(fixture::ReadHostFile(file), "mine") << file;
    }
};

} // namespace

TEST_F(DesktopCycle, DefaultPrefixFromTheMenu)
{
    Cycle(home.DataHome() / "korvel", home.Applications() / kMenuEntryName, "");
}

TEST_F(DesktopCycle, PrefixWithASpaceFromTheDesktopLauncher)
{
    Cycle(home.Root() / "my prefix", home.Desktop() / kDesktopLauncherName, "-spaced");
}
