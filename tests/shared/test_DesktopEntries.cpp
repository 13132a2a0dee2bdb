// The freedesktop twins of the installer's shortcuts and verb: the Exec line's quoting, the
// entries as the desktop's own validator and launcher read them, the icons, and their removal
// by exact name.
#include "DesktopEntries.h"

#include "DesktopFixture.h"
#include "DesktopFolders.h"
#include "PrefixFixture.h"
#include "ProductIcon.h"
#include "TestApp.h"

#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using fixture::DesktopHome;
using fixture::EntryValue;

namespace
{

const std::string kInstall = "C:\\Program Files\\Korvel Software\\Trovik\\";

// Our files and a user's own beside them in every folder we write to.
std::vector<fs::path> OurFiles(const DesktopHome& home)
{
    std::vector<fs::path> files = {home.Applications() / kMenuEntryName,
                                   home.Applications() / kUninstallEntryName,
                                   home.Applications() / kSendToMobileEntryName};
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
    WriteSendToMobileEntry(kInstall);
}

bool WaitForFile(const fs::path& file)
{
    for (int i = 0; i < 300 && !fs::exists(file); ++i)
        QThread::msleep(100);
    QThread::msleep(100); // the writer may still be writing
    return fs::exists(file);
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
        const fs::path entry = home.Root() / "probe.desktop";
        std::ofstream(entry) << DesktopEntryText(TDesktopEntry::SendToMobile,
                                                 {program, folder, folder / "prefix"});
        EXPECT_EQ(fixture::ValidatorReport(entry), "");

        QProcess gio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TROVIK_REPORT"), QString::fromStdString(report.string()));
        env.remove(QStringLiteral("KORVEL_PREFIX"));
        gio.setProcessEnvironment(env);
        gio.start(QStringLiteral("gio"), {"launch", QString::fromStdString(entry.string())});
        ASSERT_TRUE(gio.waitForFinished(60000));
        EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
        ASSERT_TRUE(WaitForFile(report));
        const std::string expected = program.string() + "\n" + folder.string() + "\n" +
                                     (folder / "prefix").string() + "\n0\n";
        EXPECT_EQ(fixture::ReadHostFile(report), expected);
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
        for (TDesktopEntry kind :
             {TDesktopEntry::Wizard, TDesktopEntry::Uninstaller, TDesktopEntry::SendToMobile}) {
            const fs::path entry = home.Root() / "entry.desktop";
            std::ofstream(entry, std::ios::trunc) << DesktopEntryText(kind, target);
            EXPECT_EQ(fixture::ValidatorReport(entry), "") << fixture::ReadHostFile(entry);
        }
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
        const char* mimeTypes;
        const char* noDisplay;
    } cases[] = {
        {TDesktopEntry::Wizard, "Trovik", "<missing>", "<missing>"},
        {TDesktopEntry::Uninstaller, "Uninstall Trovik", "<missing>", "<missing>"},
        {TDesktopEntry::SendToMobile, "Send To Mobile", "image/bmp;image/jpeg;image/gif;", "true"},
    };
    for (const auto& c : cases) {
        std::ofstream(entry, std::ios::trunc) << DesktopEntryText(c.kind, target);
        EXPECT_EQ(EntryValue(entry, "Name"), c.name);
        EXPECT_EQ(EntryValue(entry, "Exec"), "/p/drive_c/T/Trovik.exe") << c.name;
        EXPECT_EQ(EntryValue(entry, "Path"), "/p/drive_c/T");
        EXPECT_EQ(EntryValue(entry, "Icon"), "korvel-trovik");
        EXPECT_EQ(EntryValue(entry, "Categories"), "Graphics;");
        EXPECT_EQ(EntryValue(entry, "MimeType"), c.mimeTypes);
        EXPECT_EQ(EntryValue(entry, "NoDisplay"), c.noDisplay);
        EXPECT_NE(EntryValue(entry, "Comment"), "<missing>");
    }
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
          home.Applications() / kSendToMobileEntryName})
        EXPECT_EQ(fixture::ValidatorReport(entry), "") << entry;

    // The test's prefix is not the default one, so the programs are told where it is.
    const std::string prefix = platform::PrefixFolder().string();
    EXPECT_EQ(EntryValue(launcher, "Exec"),
              ExecValue({"env", "KORVEL_PREFIX=" + prefix, wizard.string()}));
    EXPECT_EQ(
        EntryValue(home.Applications() / kUninstallEntryName, "Exec"),
        ExecValue({"env", "KORVEL_PREFIX=" + prefix, Host(kInstall + "Uninstall.exe").string()}));
    EXPECT_EQ(EntryValue(launcher, "Path"), EscapeEntryValue(wizard.parent_path().string()));
    // update-desktop-database ran: file managers offer the entry for pictures.
    EXPECT_NE(fixture::ReadHostFile(home.Applications() / "mimeinfo.cache")
                  .find("image/jpeg=korvel-trovik-sendtomobile.desktop"),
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
