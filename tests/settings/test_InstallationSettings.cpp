// The installation's settings in the registry, the password file's permission check, and the
// administrator tool that sets both.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "ExportTestSupport.h"
#include "InstallationSettings.h"
#include "Registry.h"
#include "Shell.h"
#include "UMain.h"
#include "WizardTestSupport.h"

namespace fs = std::filesystem;

namespace
{

class InstallationSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExportApp();
        Folder = NewWinFolder("settings");
    }

    // Runs trovik-admin with `input` on its standard input; gives its exit code.
    int Admin(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess admin;
        admin.start(QString::fromUtf8(std::getenv("TROVIK_BINARY_DIR")) + "/bin/trovik-admin",
                    arguments);
        admin.write(input);
        admin.closeWriteChannel();
        admin.waitForFinished(30000);
        Output = admin.readAllStandardOutput().toStdString();
        Errors = admin.readAllStandardError().toStdString();
        return admin.exitStatus() == QProcess::NormalExit ? admin.exitCode() : -1;
    }

    std::string Folder;
    std::string Output, Errors;
};

// The settings that Save writes, a field a row, so that a failed comparison names its field.
std::vector<std::pair<std::string, std::string>> Fields(const InstallationSettings& s)
{
    return {{"FtpHost", s.FtpHost},
            {"FtpPort", std::to_string(s.FtpPort)},
            {"FtpUser", s.FtpUser},
            {"PushPageHost", s.PushPageHost},
            {"PushProductId", s.PushProductId},
            {"MakerPageAddress", s.MakerPageAddress},
            {"FtpPasswordFile", s.FtpPasswordFile}};
}

} // namespace

TEST_F(InstallationSettingsTest, LoadsWhatWasSavedAndDefaultsThePort)
{
    EXPECT_EQ(InstallationSettings::Load().FtpPort, 21);
    EXPECT_EQ(InstallationSettings::Load().FtpHost, "");

    InstallationSettings s;
    s.FtpHost = "ftp.example";
    s.FtpPort = 2121;
    s.FtpUser = "trovik";
    s.PushPageHost = "push.example";
    s.PushProductId = "4711";
    s.MakerPageAddress = "http://maker.example/";
    s.FtpPasswordFile = "C:\\secret\\ftp";
    s.Save();
    EXPECT_EQ(Fields(InstallationSettings::Load()), Fields(s));
    EXPECT_EQ(platform::ReadRegistryString(platform::RootKey::LocalMachine,
                                           "SOFTWARE\\Korvel Software\\Trovik", "FtpHost"),
              "ftp.example");

    // A port that is no port falls back to FTP's own.
    platform::TRegistry registry(platform::RootKey::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(kInstallationKey, false));
    registry.WriteString("FtpPort", "99999");
    EXPECT_EQ(InstallationSettings::Load().FtpPort, 21);
}

TEST_F(InstallationSettingsTest, PasswordFileIsUsedOnlyWhenItsOwnerAloneMayUseIt)
{
    const std::string file = Folder + "ftp-password";
    WritePasswordFile(file, "pa ss");
    struct stat info {
    };
    ASSERT_EQ(::stat(Host(file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const struct {
        fs::perms mode;
        bool used;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, true},
        {fs::perms::owner_read, true},
        {fs::perms::owner_all, true},
        {fs::perms::owner_read | fs::perms::group_read, false},
        {fs::perms::owner_read | fs::perms::group_write, false},
        {fs::perms::owner_read | fs::perms::others_read, false},
        {fs::perms::owner_read | fs::perms::others_exec, false},
    };
    for (const auto& c : cases) {
        fs::permissions(Host(file), c.mode);
        std::string refusal;
        const auto password = ReadPasswordFile(file, refusal);
        EXPECT_EQ(password.has_value(), c.used) << int(c.mode);
        if (c.used) {
            EXPECT_EQ(*password, "pa ss");
            EXPECT_TRUE(refusal.empty());
        } else {
            EXPECT_NE(refusal.find(file), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("chmod 600"), std::string::npos) << refusal;
        }
    }

    // Only the first line counts; a missing file is refused with its name.
    fs::permissions(Host(file), fs::perms::owner_read | fs::perms::owner_write);
    WriteWinFile(file, "first\r\nsecond\n");
    std::string refusal;
    EXPECT_EQ(ReadPasswordFile(file, refusal), "first");
    EXPECT_FALSE(ReadPasswordFile(Folder + "none", refusal).has_value());
    EXPECT_NE(refusal.find(Folder + "none"), std::string::npos);

    // The file named in the settings is the source, taken quietly.
    InstallationSettings s;
    s.FtpPasswordFile = file;
    const FtpPasswordLookup lookup = ReadFtpPassword(s);
    EXPECT_EQ(lookup.Password, "first");
    EXPECT_TRUE(lookup.Refusal.empty());
}

TEST_F(InstallationSettingsTest, AdminToolSetsEverythingAndKeepsThePasswordInAPrivateFile)
{
    const std::string file = Folder + "ftp-password";
    ASSERT_EQ(
        Admin({"--ftp-host", "127.0.0.1", "--ftp-port", "2121", "--ftp-user", "demo", "--push-host",
               "127.0.0.1:8080", "--push-product-id", "42", "--maker-page", "http://maker.example/",
               "--password-stdin", "--password-file", QString::fromStdString(file)},
              "top secret\n"),
        0)
        << Errors;
    InstallationSettings set;
    set.FtpHost = "127.0.0.1";
    set.FtpPort = 2121;
    set.FtpUser = "demo";
    set.PushPageHost = "127.0.0.1:8080";
    set.PushProductId = "42";
    set.MakerPageAddress = "http://maker.example/";
    set.FtpPasswordFile = file;
    EXPECT_EQ(Fields(InstallationSettings::Load()), Fields(set));
    std::string refusal;
    EXPECT_EQ(ReadPasswordFile(file, refusal), "top secret");

    // --show prints the settings but never the password; bad values change nothing.
    ASSERT_EQ(Admin({"--show"}), 0);
    EXPECT_NE(Output.find("FtpHost=127.0.0.1"), std::string::npos);
    EXPECT_EQ(Output.find("top secret"), std::string::npos);
    for (const QStringList& bad : {QStringList{"--ftp-port", "0"}, QStringList{"--ftp-port", "x"},
                                   QStringList{"--push-product-id", "12a"},
                                   QStringList{"--ftp-host", "a b"}, QStringList{"stray"}}) {
        EXPECT_EQ(Admin(bad), 1) << bad.join(' ').toStdString();
        EXPECT_FALSE(Errors.empty());
    }
    EXPECT_EQ(InstallationSettings::Load().FtpPort, 2121);
    EXPECT_EQ(InstallationSettings::Load().PushProductId, "42");

    // Without a file and without a keyring the password has nowhere safe to go: refused.
    EXPECT_EQ(Admin({"--ftp-user", "other", "--password-stdin"}, "x\n"), 1);
    EXPECT_NE(Errors.find("--password-file"), std::string::npos) << Errors;
    EXPECT_EQ(InstallationSettings::Load().FtpUser, "demo");
}

TEST_F(InstallationSettingsTest, PasswordHasOneSourceAndShowSaysWhich)
{
    // No keyring answers in a test: without a file there is no password anywhere.
    ASSERT_EQ(Admin({"--clear-ftp"}), 0) << Errors;
    ASSERT_EQ(Admin({"--ftp-host", "127.0.0.1", "--show"}), 0) << Errors;
    EXPECT_NE(Output.find("FtpPasswordSource=none\n"), std::string::npos) << Output;

    // A password file makes the file the one source; the lookup asks nothing else.
    const std::string file = Folder + "ftp-password";
    ASSERT_EQ(Admin({"--password-stdin", "--password-file", QString::fromStdString(file), "--show"},
                    "from the file\n"),
              0)
        << Errors;
    EXPECT_NE(Output.find("FtpPasswordSource=file\n"), std::string::npos) << Output;
    EXPECT_EQ(Output.find("from the file"), std::string::npos);
    EXPECT_EQ(ReadFtpPassword(InstallationSettings::Load()).Password, "from the file");

    // A file that went away is refused by name, not replaced by another source.
    fs::remove(Host(file));
    const FtpPasswordLookup gone = ReadFtpPassword(InstallationSettings::Load());
    EXPECT_FALSE(gone.Password.has_value());
    EXPECT_NE(gone.Refusal.find(file), std::string::npos) << gone.Refusal;

    // A pipe named as the password file is refused at once, never waited on.
    ASSERT_EQ(::mkfifo(Host(file).c_str(), 0600), 0);
    std::string refusal;
    EXPECT_FALSE(ReadPasswordFile(file, refusal).has_value());
    EXPECT_NE(refusal.find("is not a file"), std::string::npos) << refusal;
}

TEST_F(InstallationSettingsTest, AdminToolNeverWritesThePasswordOverAFileOrIntoAPipe)
{
    const std::string inUse = Folder + "ftp-password";
    ASSERT_EQ(
        Admin({"--password-stdin", "--password-file", QString::fromStdString(inUse)}, "first\n"), 0)
        << Errors;

    // The user's file and a pipe, named in place of the password file: refused, nothing
    // changed, and the password file in use stays the source.
    const std::string thesis = Folder + "thesis.txt";
    WriteWinFile(thesis, "three years of work");
    fs::permissions(Host(thesis), fs::perms(0644));
    const std::string pipe = Folder + "pipe";
    ASSERT_EQ(::mkfifo(Host(pipe).c_str(), 0644), 0);
    for (const std::string& path : {thesis, pipe}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Admin({"--password-stdin", "--password-file", QString::fromStdString(path)},
                        "second\n"),
                  1);
        EXPECT_NE(Errors.find(path), std::string::npos) << Errors;
        EXPECT_EQ(InstallationSettings::Load().FtpPasswordFile, inUse);
    }
    EXPECT_EQ(ReadWinFile(thesis), "three years of work");
    EXPECT_EQ(fs::status(Host(thesis)).permissions() & fs::perms::all, fs::perms(0644));
    EXPECT_TRUE(fs::is_fifo(Host(pipe)));
    EXPECT_EQ(ReadFtpPassword(InstallationSettings::Load()).Password, "first");

    // The file in use is replaced with the new password.
    EXPECT_EQ(
        Admin({"--password-stdin", "--password-file", QString::fromStdString(inUse)}, "second\n"),
        0)
        << Errors;
    EXPECT_EQ(ReadFtpPassword(InstallationSettings::Load()).Password, "second");
}

TEST_F(InstallationSettingsTest, AdminToolSetsAndClearsTheHandOffAndClearsTheFtpRoad)
{
    const std::string file = Folder + "ftp-password";
    ASSERT_EQ(Admin({"--ftp-host", "ftp.example", "--ftp-port", "2121", "--ftp-user", "demo",
                     "--password-stdin", "--password-file", QString::fromStdString(file),
                     "--hand-off-host", "127.0.0.2", "--hand-off-port", "8765"},
                    "pw\n"),
              0)
        << Errors;
    InstallationSettings s = InstallationSettings::Load();
    EXPECT_EQ(s.HandOffHost, "127.0.0.2");
    EXPECT_EQ(s.HandOffPort, 8765);
    ASSERT_EQ(Admin({"--show"}), 0);
    EXPECT_NE(Output.find("HandOffHost=127.0.0.2\nHandOffPort=8765\n"), std::string::npos)
        << Output;

    for (const QStringList& bad :
         {QStringList{"--hand-off-port", "0"}, QStringList{"--hand-off-port", "65536"},
          QStringList{"--hand-off-host", "a/b"}, QStringList{"--hand-off-host", "phone.example"},
          // Only a unicast address of this machine: not every address at once, not a
          // broadcast or multicast one, not another machine's.
          QStringList{"--hand-off-host", "0.0.0.0"}, QStringList{"--hand-off-host", "::"},
          QStringList{"--hand-off-host", "255.255.255.255"},
          QStringList{"--hand-off-host", "224.0.0.1"},
          QStringList{"--hand-off-host", "192.0.2.123"},
          QStringList{"--clear-ftp", "--ftp-host", "x"},
          QStringList{"--clear-hand-off", "--hand-off-port", "1"}}) {
        EXPECT_EQ(Admin(bad), 1) << bad.join(' ').toStdString();
        EXPECT_FALSE(Errors.empty());
    }
    EXPECT_EQ(InstallationSettings::Load().HandOffPort, 8765);

    // Back to the local network's own address and a free port.
    ASSERT_EQ(Admin({"--clear-hand-off"}), 0) << Errors;
    s = InstallationSettings::Load();
    EXPECT_EQ(s.HandOffHost, "");
    EXPECT_EQ(s.HandOffPort, 0);
    EXPECT_EQ(s.FtpHost, "ftp.example");

    // Clearing the FTP road leaves no server, user or password source behind.
    ASSERT_EQ(Admin({"--clear-ftp", "--show"}), 0) << Errors;
    s = InstallationSettings::Load();
    EXPECT_EQ(s.FtpHost, "");
    EXPECT_EQ(s.FtpPort, 21);
    EXPECT_EQ(s.FtpUser, "");
    EXPECT_EQ(s.FtpPasswordFile, "");
    EXPECT_NE(Output.find("FtpPasswordSource=none\n"), std::string::npos) << Output;
}

using MakerPageTest = DeliveryFixture;

TEST_F(MakerPageTest, ClickOnThePhoneOpensTheMakersPageThroughTheShell)
{
    InstallationSettings s;
    s.MakerPageAddress = "http://maker.example/more?x=1";
    s.Save();
    std::vector<platform::ShellRequest> requests;
    platform::SetShellHandlerForTests([&](const platform::ShellRequest& r) {
        requests.push_back(r);
        return true;
    });
    OpenWizard().PaintBox2Click();
    platform::SetShellHandlerForTests(nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Verb, "open");
    EXPECT_EQ(requests[0].File, "http://maker.example/more?x=1");
}
