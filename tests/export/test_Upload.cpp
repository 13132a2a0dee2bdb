// Send it! against real servers on 127.0.0.1: a pyftpdlib server that logs every command it
// receives, and a server that greets and then stalls. The push page window is replaced by a
// recorder here; it has a test of its own under a real X server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Dialogs.h"
#include "ExportTestSupport.h"
#include "IdFTP.h"
#include "InstallationSettings.h"
#include "UDialog.h"
#include "UMain.h"
#include "UShareWireIE.h"
#include "WinString.h"
#include "WizardTestSupport.h"

namespace fs = std::filesystem;

namespace
{

const char* const kPassword = "s3cret pass";

std::vector<std::string> Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

class UploadTest : public DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        ASSERT_TRUE(ServerDir.isValid());
        fs::create_directory(Root());
        TfrmShareWireIE::SetShowHandlerForTests(
            [this](const std::string& address) { PushPages.push_back(address); });
        // The password in a file only its owner may read; no keyring answers in a test.
        Settings.FtpHost = "127.0.0.1";
        Settings.FtpUser = "demo";
        Settings.PushPageHost = "push.test";
        Settings.PushProductId = "42";
        Settings.FtpPasswordFile = Folder + "ftp-password";
        WritePasswordFile(Settings.FtpPasswordFile, kPassword);
    }

    void TearDown() override
    {
        TfrmShareWireIE::SetShowHandlerForTests(nullptr);
        DeliveryFixture::TearDown();
    }

    fs::path Root() const { return fs::path(ServerDir.path().toStdString()) / "root"; }
    fs::path Log() const { return fs::path(ServerDir.path().toStdString()) / "commands.log"; }

    void StartFtp(QStringList extra = {})
    {
        extra << "--root" << QString::fromStdString(Root().string()) << "--user"
              << "demo"
              << "--password" << kPassword << "--log" << QString::fromStdString(Log().string());
        Server = std::make_unique<FixtureServer>("ftp_server.py", extra);
        Settings.FtpPort = Server->Port();
    }

    // Installs the settings, opens the wizard and brings it to step 5 with an export of
    // `picture` (made on the spot).
    void PreviewAt5(const std::string& picture = "my holiday #1.bmp")
    {
        Settings.Save();
        OpenWizard();
        SavePicture(QuarterPicture(320, 240), Pictures + picture);
        ShowPreview(Pictures + picture, 176, 208);
        ASSERT_FALSE(form->FExportBmp.empty());
    }

    std::string Jpeg() const { return platform::ChangeFileExt(form->FExportBmp, ".jpg"); }
    std::string RemoteName() const { return platform::ExtractFileName(Jpeg()); }

    // Presses Send it! (Next at step 5).
    void SendIt() { form->GoToStep(6); }

    void ExpectFailedAndStayed()
    {
        EXPECT_EQ(MessageWindowSeam::Shown(), std::vector<int>{4});
        EXPECT_EQ(form->FStep, 5);
        EXPECT_TRUE(PushPages.empty());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // After the command that failed, the client says nothing more but goodbye.
    void ExpectNothingAfter(const std::string& failedCommand)
    {
        const auto lines = Lines(Log());
        auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(failedCommand, 0) == 0;
        });
        ASSERT_NE(it, lines.end()) << failedCommand << " never arrived";
        for (++it; it != lines.end(); ++it)
            EXPECT_EQ(*it, "QUIT") << "sent after " << failedCommand;
    }

    QTemporaryDir ServerDir;
    std::unique_ptr<FixtureServer> Server;
    InstallationSettings Settings;
    std::vector<std::string> PushPages;
};

TEST_F(UploadTest, StoresTheJpegOpensThePushPageAndMovesOnAndASecondSendReplacesIt)
{
    StartFtp();
    PreviewAt5();
    std::vector<std::string> protocol;
    form->IdFTP1->DebugSink = [&](std::string_view line) { protocol.emplace_back(line); };

    SendIt();

    EXPECT_EQ(form->FStep, 6);
    EXPECT_TRUE(MessageWindowSeam::Shown().empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const fs::path stored = Root() / RemoteName();
    ASSERT_TRUE(fs::exists(stored)) << RemoteName();
    EXPECT_EQ(ReadHostBytes(stored), ReadHostBytes(Host(Jpeg())));
    EXPECT_EQ(PushPages,
              std::vector<std::string>{"http://push.test/buy/?prodID=42&pushproduct=1&picName=" +
                                       RemoteName().substr(0, 12) + "my%20holiday%20%231.jpg"});
    const auto commands = Lines(Log());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "TYPE I"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "STOR " + RemoteName()), commands.end());
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                            [](const std::string& c) { return c == "EPSV" || c == "PASV"; }));
    // The password went only into the login and never into the protocol shown.
    EXPECT_TRUE(std::find(protocol.begin(), protocol.end(), "PASS ****") != protocol.end());
    for (const auto& line : protocol)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;

    // Back to step 5 and Send it! again: the same name is stored again, replacing the first.
    form->BackClick();
    ASSERT_EQ(form->FStep, 5);
    {
        std::ofstream(stored, std::ios::trunc) << "old";
    }
    SendIt();
    EXPECT_EQ(form->FStep, 6);
    EXPECT_EQ(ReadHostBytes(stored), ReadHostBytes(Host(Jpeg())));
    EXPECT_EQ(PushPages.size(), 2u);
    const auto again = Lines(Log());
    EXPECT_EQ(std::count(again.begin(), again.end(), "STOR " + RemoteName()), 2);
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const std::string& c) { return c.rfind("APPE", 0) == 0; }),
              0);
}

TEST_F(UploadTest, WrongPasswordGivesMessage4AndStaysAtStep5)
{
    StartFtp();
    WritePasswordFile(Settings.FtpPasswordFile, "not the password");
    PreviewAt5();
    SendIt();
    ExpectFailedAndStayed();
    EXPECT_FALSE(fs::exists(Root() / RemoteName()));
    ExpectNothingAfter("PASS");
}

TEST_F(UploadTest, NoServerGivesMessage4AndStaysAtStep5)
{
    Settings.FtpPort = ClosedPort();
    PreviewAt5();
    SendIt();
    ExpectFailedAndStayed();
}

TEST_F(UploadTest, RefusedStoreGivesMessage4AndStaysAtStep5)
{
    StartFtp({"--read-only"});
    PreviewAt5();
    SendIt();
    ExpectFailedAndStayed();
    EXPECT_FALSE(fs::exists(Root() / RemoteName()));
    ExpectNothingAfter("STOR");
}

TEST_F(UploadTest, StalledServerTimesOutIntoMessage4)
{
    Server = std::make_unique<FixtureServer>(
        "stall_server.py", QStringList{"--log", QString::fromStdString(Log().string())});
    Settings.FtpPort = Server->Port();
    PreviewAt5();
    form->IdFTP1->ResponseTimeoutSeconds = 2;
    SendIt();
    ExpectFailedAndStayed();
    EXPECT_EQ(Lines(Log()), std::vector<std::string>{"USER demo"});
}

TEST_F(UploadTest, NameThatCouldCarryASecondCommandIsNeverSent)
{
    StartFtp();
    PreviewAt5();
    // An export whose name holds a line break, as a picture's name on this system may.
    const std::string bmp = Folder + "050312143005a\r\nDELE x.bmp";
    WriteWinFile(platform::ChangeFileExt(bmp, ".jpg"), ReadHostBytes(Host(Jpeg())));
    form->FExportBmp = bmp;
    SendIt();
    ExpectFailedAndStayed();
    EXPECT_TRUE(Lines(Log()).empty());
}

TEST_F(UploadTest, PasswordFileOthersMayReadIsRefusedBeforeConnecting)
{
    StartFtp();
    PreviewAt5();
    fs::permissions(Host(Settings.FtpPasswordFile), fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::add);
    SendIt();
    EXPECT_EQ(form->FStep, 5);
    EXPECT_TRUE(MessageWindowSeam::Shown().empty());
    ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
    EXPECT_NE(platform::DialogSeam::Shown()[0].find("ftp-password"), std::string::npos);
    EXPECT_TRUE(Lines(Log()).empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
