// The freedesktop twins of the installer's shortcuts and verb: the Exec line's quoting, the
// entries and file-manager actions as the desktop's own validator, launcher, shell and key-file
// reader read them, the icons, and their removal by exact name.
#include "DesktopEntries.h"

#include "DesktopFixture.h"
#include "DesktopFolders.h"
#include "PrefixFixture.h"
#include "ProductIcon.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using fixture::DesktopHome;
using fixture::EntryValue;

namespace
{

const std::string kInstall = "C:\\Program Files\\Korvel Software\\Trovik\\";

fs::path NautilusScript(const DesktopHome& home)
{
    return home.DataHome() / "nautilus/scripts" / kNautilusScriptName;
}

fs::path DolphinServiceMenu(const DesktopHome& home)
{
    return home.DataHome() / "kio/servicemenus" / kDolphinServiceMenuName;
}

fs::path NemoAction(const DesktopHome& home)
{
    return home.DataHome() / "nemo/actions" / kNemoActionName;
}

// Our files and a user's own beside them in every folder we write to.
std::vector<fs::path> OurFiles(const DesktopHome& home)
{
    std::vector<fs::path> files = {home.Applications() / kMenuEntryName,
                                   home.Applications() / kUninstallEntryName, NautilusScript(home),
                                   DolphinServiceMenu(home), NemoAction(home)};
    for (int size : kProductIconSizes)
        files.push_back(home.DataHome() / "icons/hicolor" /
                        (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
                        "korvel-trovik.png");
    return files;
}

void InstallEverything()
{
    InstallProductIcons();
    WriteMenuEntries(kInstall);
    WriteDesktopLauncher(kInstall);
    WriteSendToMobileActions(kInstall);
}

fs::perms Mode(const fs::path& file)
{
    return fs::symlink_status(file).permissions() & fs::perms::all;
}

// The command line that Nemo runs for its action, read as Nemo does: the key file through
// GLib, "%%" as a percent sign, then split as a shell would.
std::vector<std::string> NemoCommand(const fs::path& action)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), // Debian's, with its GLib bindings
                 {"-c",
                  "import sys\n"
                  "from gi.repository import GLib\n"
                  "k = GLib.KeyFile()\n"
                  "k.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                  "for key in ('Name', 'Selection', 'Mimetypes', 'Icon-Name'):\n"
                  "    k.get_string('Nemo Action', key)\n"
                  "line = k.get_string('Nemo Action', 'Exec').replace('%%', '%')\n"
                  "ok, argv = GLib.shell_parse_argv(line)\n"
                  "sys.stdout.write('\\0'.join(argv))\n",
                  QString::fromStdString(action.string())});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {"<unreadable: " + python.readAllStandardError().toStdString() + ">"};
    std::vector<std::string> argv;
    for (const QByteArray& argument : python.readAllStandardOutput().split('\0'))
        argv.push_back(argument.toStdString());
    return argv;
}

// The program writes its report beside it and renames it: once there, it is whole.
bool WaitForFile(const fs::path& file)
{
    return fixture::WaitUntil([&] { return fs::exists(file); });
}

} // namespace

TEST(ExecQuoting, AnArgumentIsQuotedOnlyWhenItMustBeAndPercentIsAlwaysDoubled)
{
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"/opt/trovik/Trovik.exe", "/opt/trovik/Trovik.exe"},
        {"/opt/Korvel Software/Trovik.exe", "\"/opt/Korvel Software/Trovik.exe\""},
        {"/opt/say \"hi\"/T", "\"/opt/say \\\"hi\\\"/T\""},
        {"/opt/it's/T", "\"/opt/it's/T\""},
        {"/opt/back\\slash/T", "\"/opt/back\\\\slash/T\""},
        {"/opt/$HOME/T", "\"/opt/\\$HOME/T\""},
        {"/opt/`id`/T", "\"/opt/\\`id\\`/T\""},
        {"/opt/100%/T", "/opt/100%%/T"},
        {"/opt/100% sure/T", "\"/opt/100%% sure/T\""},
        {"/opt/a;b|c&d>e<f~g*h?i#j(k)/T", "\"/opt/a;b|c&d>e<f~g*h?i#j(k)/T\""},
        {"/opt/tab\there", "\"/opt/tab\there\""},
        {"", "\"\""},
        {"KORVEL_PREFIX=/home/ann/my prefix", "\"KORVEL_PREFIX=/home/ann/my prefix\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
}

TEST(ExecQuoting, TheLineIsWrittenAsAStringValueSoABackslashBecomesFour)
{
    EXPECT_EQ(ExecValue({"env", "KORVEL_PREFIX=/p", "/a\\b c/T"}),
              "env KORVEL_PREFIX=/p \"/a\\\\\\\\b c/T\"");
    EXPECT_EQ(ExecValue({"/x/T"}), "/x/T");
    EXPECT_EQ(EscapeEntryValue("/a\\b\nc\td"), "/a\\\\b\\nc\\td");
}

// The real launcher of the desktop reads every awkward folder name back to the same program,
// folder and prefix: a program there reports what it was started as.
TEST(DesktopEntryText, GioLaunchStartsTheProgramInItsFolderWhateverTheFolderIsCalled)
{
    DesktopHome home;
    const char* names[] = {"Korvel Software", "it's \"quoted\"", "$HOME and `id`",
                           "back\\slash",     "100% sure",       "semi;colon & (more)"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path folder = home.Root() / name;
        fs::create_directories(folder);
        const fs::path program = folder / "Trovik.exe";
        const fs::path report = home.Root() / "report.txt";
        fs::remove(report);
        {
            std::ofstream script(program);
            script << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$PWD\" \"${KORVEL_PREFIX-unset}\" "
                      "\"$#\" > \"$TROVIK_REPORT.part\"\nmv \"$TROVIK_REPORT.part\" "
                      "\"$TROVIK_REPORT\"\n";
        }
        fs::permissions(program, fs::perms::owner_all);
        const TEntryTarget target{program, folder, folder / "prefix"};
        const fs::path entry = home.Root() / "probe.desktop";
        std::ofstream(entry, std::ios::trunc) << DesktopEntryText(TDesktopEntry::Wizard, target);
        EXPECT_EQ(fixture::ValidatorReport(entry), "");
        const std::string expected = program.string() + "\n" + folder.string() + "\n" +
                                     (folder / "prefix").string() + "\n0\n";

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TROVIK_REPORT"), QString::fromStdString(report.string()));
        env.remove(QStringLiteral("KORVEL_PREFIX"));
        QProcess gio;
        gio.setProcessEnvironment(env);
        gio.start(QStringLiteral("gio"), {"launch", QString::fromStdString(entry.string())});
        ASSERT_TRUE(gio.waitForFinished(60000));
        EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
        ASSERT_TRUE(WaitForFile(report));
        EXPECT_EQ(fixture::ReadHostFile(report), expected);

        // The Nautilus script, started as Nautilus starts it: in the picture's folder, with the
        // picture as its argument.
        fs::remove(report);
        const fs::path script = home.Root() / "Send To Mobile";
        std::ofstream(script, std::ios::trunc) << NautilusScriptText(target);
        fs::permissions(script, fs::perms::owner_all);
        QProcess nautilus;
        env.insert(QStringLiteral("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"),
                   QStringLiteral("/tmp/holiday.jpg\n"));
        nautilus.setProcessEnvironment(env);
        nautilus.setWorkingDirectory(QStringLiteral("/tmp"));
        nautilus.start(QString::fromStdString(script.string()), {"holiday.jpg"});
        ASSERT_TRUE(nautilus.waitForFinished(60000));
        EXPECT_EQ(nautilus.exitCode(), 0) << nautilus.readAllStandardError().toStdString();
        ASSERT_TRUE(WaitForFile(report));
        EXPECT_EQ(fixture::ReadHostFile(report), expected);

        // Nemo's reading of its action gives the same command.
        const fs::path action = home.Root() / "probe.nemo_action";
        std::ofstream(action, std::ios::trunc) << NemoActionText(target);
        EXPECT_EQ(NemoCommand(action),
                  (std::vector<std::string>{"env", "KORVEL_PREFIX=" + (folder / "prefix").string(),
                                            program.string()}));
    }
}

TEST(DesktopEntryText, EveryEntryPassesTheValidator)
{
    DesktopHome home;
    const TEntryTarget targets[] = {
        {"/home/ann/.local/share/korvel/drive_c/Program Files/Korvel Software/Trovik/Trovik.exe",
         "/home/ann/.local/share/korvel/drive_c/Program Files/Korvel Software/Trovik",
         std::nullopt},
        {"/srv/my prefix/drive_c/Ann's $ `apps` 100%\\x/Uninstall.exe",
         "/srv/my prefix/drive_c/Ann's $ `apps` 100%\\x", fs::path("/srv/my prefix")},
    };
    for (const TEntryTarget& target : targets) {
        for (const std::string& text : {DesktopEntryText(TDesktopEntry::Wizard, target),
                                        DesktopEntryText(TDesktopEntry::Uninstaller, target),
                                        DolphinServiceMenuText(target)}) {
            const fs::path entry = home.Root() / "entry.desktop";
            std::ofstream(entry, std::ios::trunc) << text;
            EXPECT_EQ(fixture::ServiceMenuReport(entry), "") << text;
        }
        // Dolphin starts its action by the rules of desktop entries, as the launcher does.
        const fs::path menu = home.Root() / "menu.desktop";
        std::ofstream(menu, std::ios::trunc) << DolphinServiceMenuText(target);
        std::vector<std::string> command = {target.Program.string()};
        if (target.Prefix)
            command = {"env", "KORVEL_PREFIX=" + target.Prefix->string(), target.Program.string()};
        EXPECT_EQ(EntryValue(menu, "Exec"), ExecValue(command));
        EXPECT_EQ(EntryValue(menu, "MimeType"), "image/bmp;image/jpeg;image/gif;");
        EXPECT_EQ(EntryValue(menu, "Type"), "Service") << "a service menu, never an application";
    }
}

TEST(DesktopEntryText, EachEntryNamesItsProgramFolderAndIcon)
{
    const TEntryTarget target{"/p/drive_c/T/Trovik.exe", "/p/drive_c/T", std::nullopt};
    DesktopHome home;
    const fs::path entry = home.Root() / "entry.desktop";
    const struct {
        TDesktopEntry kind;
        const char* name;
        const char* windowClass;
    } cases[] = {
        {TDesktopEntry::Wizard, "Trovik", "Trovik.exe"},
        {TDesktopEntry::Uninstaller, "Uninstall Trovik", "Uninstall.exe"},
    };
    for (const auto& c : cases) {
        std::ofstream(entry, std::ios::trunc) << DesktopEntryText(c.kind, target);
        EXPECT_EQ(EntryValue(entry, "Name"), c.name);
        EXPECT_EQ(EntryValue(entry, "Exec"), "/p/drive_c/T/Trovik.exe") << c.name;
        EXPECT_EQ(EntryValue(entry, "Path"), "/p/drive_c/T");
        EXPECT_EQ(EntryValue(entry, "Icon"), "korvel-trovik");
        EXPECT_EQ(EntryValue(entry, "StartupWMClass"), c.windowClass);
        EXPECT_EQ(EntryValue(entry, "Categories"), "Graphics;");
        EXPECT_EQ(EntryValue(entry, "MimeType"), "<missing>") << "never a program that opens files";
        EXPECT_NE(EntryValue(entry, "Comment"), "<missing>");
    }
    // The desktop file names that the programs set are the menu entries' names.
    EXPECT_EQ(std::string(kWizardDesktopFileName) + ".desktop", kMenuEntryName);
    EXPECT_EQ(std::string(kUninstallerDesktopFileName) + ".desktop", kUninstallEntryName);
}

TEST(DesktopTwins, InstallWritesEveryEntryAndIconAndRemovalTakesExactlyThose)
{
    TestApp();
    DesktopHome home;
    MakeWinFolders(kInstall);
    // A user's own files beside ours, one of them with a name much like ours.
    const std::vector<fs::path> theirs = {
        home.Applications() / "korvel-trovik-notes.desktop",
        home.Desktop() / "Trovik.txt",
        home.DataHome() / "icons/hicolor/48x48/apps/other.png",
    };
    for (const fs::path& file : theirs) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "mine";
    }

    InstallEverything();

    const fs::path wizard = Host(kInstall + "Trovik.exe");
    for (const fs::path& file : OurFiles(home))
        EXPECT_TRUE(fs::exists(file)) << file;
    for (int size : kProductIconSizes) {
        const QImage icon(QString::fromStdString(
            (home.DataHome() / "icons/hicolor" /
             (std::to_string(size) + "x" + std::to_string(size)) / "apps/korvel-trovik.png")
                .string()));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    const fs::path launcher = home.Desktop() / kDesktopLauncherName;
    ASSERT_TRUE(fs::exists(launcher));
    EXPECT_NE(fs::status(launcher).permissions() & fs::perms::owner_exec, fs::perms::none);
    for (const fs::path& entry :
         {launcher, home.Applications() / kMenuEntryName, home.Applications() / kUninstallEntryName,
          DolphinServiceMenu(home)})
        EXPECT_EQ(fixture::ServiceMenuReport(entry), "") << entry;
    // Nautilus runs only executable scripts, Dolphin only executable service menus of the user's.
    EXPECT_EQ(Mode(NautilusScript(home)), fs::perms(0755));
    EXPECT_EQ(Mode(DolphinServiceMenu(home)), fs::perms(0755));
    EXPECT_EQ(Mode(NemoAction(home)), fs::perms(0644));
    EXPECT_EQ(NemoCommand(NemoAction(home)).back(), wizard.string());

    // The test's prefix is not the default one, so the programs are told where it is.
    const std::string prefix = platform::PrefixFolder().string();
    EXPECT_EQ(EntryValue(launcher, "Exec"),
              ExecValue({"env", "KORVEL_PREFIX=" + prefix, wizard.string()}));
    EXPECT_EQ(
        EntryValue(home.Applications() / kUninstallEntryName, "Exec"),
        ExecValue({"env", "KORVEL_PREFIX=" + prefix, Host(kInstall + "Uninstall.exe").string()}));
    EXPECT_EQ(EntryValue(launcher, "Path"), EscapeEntryValue(wizard.parent_path().string()));
    // Nothing of ours is offered to open a picture.
    EXPECT_EQ(fixture::ReadHostFile(home.Applications() / "mimeinfo.cache").find("korvel"),
              std::string::npos);

    RemoveDesktopEntries();

    for (const fs::path& file : OurFiles(home))
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(launcher));
    for (const fs::path& file : theirs)
        EXPECT_EQ(fixture::ReadHostFile(file), "mine") << file;
    EXPECT_EQ(fixture::ReadHostFile(home.Applications() / "mimeinfo.cache").find("korvel"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(home.DataHome() / "icons/hicolor/16x16")) << "emptied by us";
    EXPECT_FALSE(fs::exists(home.DataHome() / "nautilus")) << "emptied by us";
    RemoveDesktopEntries(); // a second removal finds nothing and minds nothing
}

TEST(DesktopTwins, WithoutADesktopFolderTheMenuEntriesAreStillMade)
{
    TestApp();
    DesktopHome home(false);
    InstallEverything();
    EXPECT_FALSE(fs::exists(home.Desktop()));
    for (const fs::path& file : OurFiles(home))
        EXPECT_TRUE(fs::exists(file)) << file;
    RemoveDesktopEntries();
    for (const fs::path& file : OurFiles(home))
        EXPECT_FALSE(fs::exists(file)) << file;
}

TEST(DesktopTwins, TheDefaultPrefixNeedsNoEnvironment)
{
    DesktopHome home;
    const fs::path prefix = home.DataHome() / "korvel";
    ::setenv("KORVEL_PREFIX", prefix.c_str(), 1);
    platform::ResetPrefixForTests();
    EXPECT_EQ(platform::NonDefaultPrefix(), std::nullopt);
    WriteMenuEntries(kInstall);
    EXPECT_EQ(EntryValue(home.Applications() / kMenuEntryName, "Exec"),
              ExecValue({Host(kInstall + "Trovik.exe").string()}));
}

// A link planted at one of our names, to a private file of the user's: the link itself is
// replaced by our file, and the private file keeps its content and mode through install and
// removal.
TEST(DesktopTwins, ALinkAtOurNameIsReplacedNeverWrittenThrough)
{
    TestApp();
    DesktopHome home;
    const fs::path notes = home.Home() / "Documents/notes.txt";
    fs::create_directories(notes.parent_path());
    std::ofstream(notes) << "private";
    fs::permissions(notes, fs::perms(0600));
    std::vector<fs::path> planted = OurFiles(home);
    planted.push_back(home.Desktop() / kDesktopLauncherName);
    for (const fs::path& file : planted) {
        fs::create_directories(file.parent_path());
        fs::create_symlink(notes, file);
    }

    InstallEverything();
    for (const fs::path& file : planted) {
        EXPECT_FALSE(fs::is_symlink(file)) << file;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    EXPECT_EQ(fixture::ReadHostFile(notes), "private");
    EXPECT_EQ(Mode(notes), fs::perms(0600));

    RemoveDesktopEntries();
    EXPECT_EQ(fixture::ReadHostFile(notes), "private");
    EXPECT_EQ(Mode(notes), fs::perms(0600));
}

// What an installer killed half way through a write leaves (a hidden temporary file beside the
// entry) is swept by the next install and by the removal; names of the user's that merely
// resemble it stay.
TEST(DesktopTwins, LeftoverTemporaryFilesAreSweptAndLookAlikesStay)
{
    TestApp();
    DesktopHome home;
    const fs::path menu = home.Applications() / kMenuEntryName;
    const std::vector<fs::path> leftovers = {
        home.Applications() / ".korvel-trovik.desktop.korvel-Ab12Cd",
        NautilusScript(home).parent_path() / ".Send To Mobile.korvel-zzzzzz",
        home.Desktop() / ".Trovik.desktop.korvel-000000",
    };
    const std::vector<fs::path> theirs = {
        home.Applications() / "korvel-trovik.desktop.backup",
        home.Applications() / ".korvel-trovik.desktop.korvel-Ab12Cd.old",
        home.Applications() / ".korvel-trovik.desktop.korvel-Ab-2Cd",
        home.Desktop() / ".Trovik.desktop.XXXXXX",
    };
    auto plant = [](const std::vector<fs::path>& files) {
        for (const fs::path& file : files) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "[Desktop Entry]\n";
        }
    };
    plant(leftovers);
    plant(theirs);
    InstallEverything();
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    plant(leftovers);
    RemoveDesktopEntries();
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : theirs)
        EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(menu));
}

// Desktop entries hold UTF-8 text only, and the launcher refuses every entry that names a path
// in any other bytes: no entry is written for such an install folder or prefix, and the
// installer has a message that says why.
TEST(DesktopTwins, APathThatIsNotUtf8IsRefusedWithAMessage)
{
    TestApp();
    DesktopHome home;
    const std::string folder = "C:\\Programs \xE9t\xE9\\Trovik\\"; // Latin-1 bytes
    MakeWinFolders(folder);
    EXPECT_EQ(DesktopEntriesRefusal(kInstall), std::nullopt);
    const auto refusal = DesktopEntriesRefusal(folder);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("not valid UTF-8"), std::string::npos) << *refusal;
    EXPECT_TRUE(QString::fromStdString(*refusal).toStdString() == *refusal) << "itself UTF-8";

    WriteMenuEntries(folder);
    WriteDesktopLauncher(folder);
    WriteSendToMobileActions(folder);
    for (const fs::path& file : OurFiles(home)) {
        if (file.extension() != ".png") {
            EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
        }
    }
    EXPECT_FALSE(fs::exists(home.Desktop() / kDesktopLauncherName));
}

// An earlier installation's "Open With" entry, which could become the program that opens
// pictures, goes at the next install, and with it its line in the MIME cache.
TEST(DesktopTwins, TheOldOpenWithEntryGoesWithItsMimeCacheLine)
{
    TestApp();
    DesktopHome home;
    const fs::path old = home.Applications() / kOldOpenWithEntryName;
    fs::create_directories(old.parent_path());
    std::ofstream(old) << "[Desktop Entry]\nType=Application\nName=Send To Mobile\nExec=/x/T\n"
                          "MimeType=image/jpeg;\n";
    ASSERT_TRUE(
        platform::RunDesktopTool("update-desktop-database", {home.Applications().string()}));
    ASSERT_NE(fixture::ReadHostFile(home.Applications() / "mimeinfo.cache").find("korvel"),
              std::string::npos);
    WriteSendToMobileActions(kInstall);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(fixture::ReadHostFile(home.Applications() / "mimeinfo.cache").find("korvel"),
              std::string::npos);
}
