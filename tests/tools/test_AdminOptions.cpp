// trovik-admin's option checks: which runs are refused before anything changes, and with
// which words; and where the password file may go.
#include "AdminOptions.h"
#include "PrefixFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

struct OptionCase {
    const char* what;
    AdminOptions options;
    const char* refusal; // the start of the message; empty when the run is good
};

AdminOptions With(void (*set)(AdminOptions&))
{
    AdminOptions o;
    set(o);
    return o;
}

} // namespace

TEST(AdminOptions, EachBadOptionIsRefusedWithItsOwnWords)
{
    const OptionCase cases[] = {
        {"nothing", {}, ""},
        {"everything good", With([](AdminOptions& o) {
             o.ftpHost = "ftp.example";
             o.ftpPort = "2121";
             o.ftpUser = "demo";
             o.pushHost = "push.example:8080";
             o.productId = "42";
             o.makerPage = "http://maker.example/";
             o.handOffHost = "127.0.0.1";
             o.handOffPort = "8123";
             o.show = true;
         }),
         ""},
        {"a stray argument", With([](AdminOptions& o) { o.stray = {"oops"}; }),
         "unexpected argument oops"},
        {"clear-ftp with a host", With([](AdminOptions& o) {
             o.clearFtp = true;
             o.ftpHost = "h";
         }),
         "--clear-ftp cannot be combined"},
        {"clear-ftp with the password", With([](AdminOptions& o) {
             o.clearFtp = true;
             o.passwordStdin = true;
         }),
         "--clear-ftp cannot be combined"},
        {"clear-hand-off with a port", With([](AdminOptions& o) {
             o.clearHandOff = true;
             o.handOffPort = "1";
         }),
         "--clear-hand-off cannot be combined"},
        {"a host with a space", With([](AdminOptions& o) { o.ftpHost = "a b"; }),
         "--ftp-host needs"},
        {"a host with a user", With([](AdminOptions& o) { o.ftpHost = "me@host"; }),
         "--ftp-host needs"},
        {"an empty host", With([](AdminOptions& o) { o.ftpHost = ""; }), "--ftp-host needs"},
        {"port 0", With([](AdminOptions& o) { o.ftpPort = "0"; }), "--ftp-port needs"},
        {"port 65536", With([](AdminOptions& o) { o.ftpPort = "65536"; }), "--ftp-port needs"},
        {"port x", With([](AdminOptions& o) { o.ftpPort = "x"; }), "--ftp-port needs"},
        {"a push host with a path", With([](AdminOptions& o) { o.pushHost = "h/buy"; }),
         "--push-host needs"},
        {"a product id with a letter", With([](AdminOptions& o) { o.productId = "12a"; }),
         "--push-product-id needs"},
        {"a password file without a name",
         With([](AdminOptions& o) { o.passwordFile = "C:\\Secrets\\"; }), "--password-file needs"},
        {"a hand-off host name", With([](AdminOptions& o) { o.handOffHost = "phone.lan"; }),
         "--hand-off-host needs"},
        {"an empty hand-off host: the network's own",
         With([](AdminOptions& o) { o.handOffHost = ""; }), ""},
        {"an empty hand-off port: a free one", With([](AdminOptions& o) { o.handOffPort = ""; }),
         ""},
        {"hand-off port 70000", With([](AdminOptions& o) { o.handOffPort = "70000"; }),
         "--hand-off-port needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refusal = CheckAdminOptions(c.options, InstallationSettings());
        if (*c.refusal == 0)
            EXPECT_EQ(refusal, "");
        else
            EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
    }
}

TEST(AdminOptions, ThePasswordGoesOnlyIntoANewFileOrTheOneInUse)
{
    MakeWinFolders("C:\\Secrets");
    WriteWinFile("C:\\Secrets\\thesis.txt", "three years of work");
    WriteWinFile("C:\\Secrets\\ftp-password", "old\n");
    ASSERT_EQ(::mkfifo(Host("C:\\Secrets\\pipe").c_str(), 0600), 0);
    fs::create_symlink(Host("C:\\Secrets\\thesis.txt"), Host("C:\\Secrets\\thesis-link"));
    fs::create_symlink(Host("C:\\Secrets\\gone"), Host("C:\\Secrets\\dangling"));
    InstallationSettings current;
    current.FtpPasswordFile = "C:\\Secrets\\ftp-password";

    const struct {
        const char* path;
        const char* refusal;
    } cases[] = {
        {"C:\\Secrets\\new-password", ""},
        {"C:\\Secrets\\ftp-password", ""},
        {"c:\\secrets\\FTP-PASSWORD", ""}, // the same file, spelled otherwise
        {"C:\\Secrets\\thesis.txt", "already exists and is not the password file in use"},
        {"C:\\Secrets\\thesis-link", "already exists and is not the password file in use"},
        {"C:\\Secrets\\pipe", "is not a plain file"},
        {"C:\\Secrets\\dangling", "is not a plain file"},
        {"C:\\Secrets", "is not a plain file"},
        {"C:\\Secrets\\Sub\\", "--password-file needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AdminOptions o;
        o.passwordFile = c.path;
        o.passwordStdin = true;
        const std::string refusal = CheckAdminOptions(o, current);
        if (*c.refusal == 0)
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
    // With no password file in use, every existing file is the user's.
    AdminOptions o;
    o.passwordFile = "C:\\Secrets\\ftp-password";
    o.passwordStdin = true;
    EXPECT_NE(CheckAdminOptions(o, InstallationSettings()), "");
    // Named without a password to write, an existing file is only where the wizard reads it;
    // a pipe still is not.
    o.passwordStdin = false;
    EXPECT_EQ(CheckAdminOptions(o, InstallationSettings()), "");
    o.passwordFile = "C:\\Secrets\\pipe";
    EXPECT_NE(CheckAdminOptions(o, InstallationSettings()), "");
}

TEST(AdminOptions, ApplyingSetsTheGivenValuesAndClearsWhatIsCleared)
{
    InstallationSettings s;
    s.FtpHost = "old";
    s.FtpUser = "keep";
    s.HandOffHost = "127.0.0.1";
    s.HandOffPort = 8000;
    AdminOptions o;
    o.ftpHost = "new";
    o.ftpPort = "2121";
    o.handOffPort = "";
    ApplyAdminOptions(o, s);
    EXPECT_EQ(s.FtpHost, "new");
    EXPECT_EQ(s.FtpPort, 2121);
    EXPECT_EQ(s.FtpUser, "keep");
    EXPECT_EQ(s.HandOffHost, "127.0.0.1");
    EXPECT_EQ(s.HandOffPort, 0);
    EXPECT_TRUE(o.Changes());

    AdminOptions clear;
    clear.clearFtp = true;
    clear.clearHandOff = true;
    ApplyAdminOptions(clear, s);
    EXPECT_EQ(s.FtpHost, "");
    EXPECT_EQ(s.FtpUser, "");
    EXPECT_EQ(s.FtpPort, InstallationSettings().FtpPort);
    EXPECT_EQ(s.HandOffHost, "");

    AdminOptions showOnly;
    showOnly.show = true;
    EXPECT_FALSE(showOnly.Changes());
}
