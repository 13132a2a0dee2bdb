/*
 * Checks how the prefix folder is chosen, laid out, completed and refused. TempPrefix supplies a
 * prefix path and a home folder, PrefixFolder does the layout and the checks, and the tests then
 * look at links, folders, modes and registry.reg on disk. Once PrefixFolder has run, a test that
 * changes the environment or the disk calls ResetPrefixForTests, directly or through Refusal, so
 * that the next call examines the prefix afresh. Refusals arrive as Error and are told apart by a
 * piece of their message.
 */
#include "Errors.h"
#include "HostFile.h"
#include "Prefix.h"
#include "Registry.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace platform;

TEST(Prefix, FreshPrefixHasDrivesFoldersAndShellFolders)
{
    // The flag gives the test home a Pictures folder, which the prefix then links to instead of
    // making its own.
    TempPrefix temp(/*withUserPictures=*/true);
    const fs::path prefix = PrefixFolder();
    EXPECT_EQ(prefix, temp.Prefix());

    // read_symlink gives the stored link text, not the resolved target. The c: link is relative,
    // so it still holds when the whole prefix is moved.
    EXPECT_EQ(fs::read_symlink(prefix / "dosdevices/c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(prefix / "dosdevices/z:"), "/");
    const fs::path user = prefix / "drive_c/users" / UserName();
    for (const char* folder : {"TEMP", "Program Files"})
        EXPECT_TRUE(fs::is_directory(prefix / "drive_c" / folder)) << folder;
    EXPECT_TRUE(fs::is_directory(user / "Desktop"));
    EXPECT_TRUE(fs::is_directory(user / "Start Menu/Programs"));
    ASSERT_TRUE(fs::is_symlink(user / "Pictures"));
    EXPECT_EQ(fs::read_symlink(user / "Pictures"), temp.Home() / "Pictures");

    const auto reg = ReadHostFile(prefix / "registry.reg");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->rfind("Windows Registry Editor Version 5.00", 0), 0u);
    // A backslash in quoted registry text is doubled, and the C++ literal doubles it once more:
    // four here are two in the file and one in the value.
    const std::string home = "C:\\\\users\\\\" + UserName() + "\\\\";
    EXPECT_NE(reg->find("\"Desktop\"=\"" + home + "Desktop\""), std::string::npos);
    EXPECT_NE(reg->find("\"Programs\"=\"" + home + "Start Menu\\\\Programs\""), std::string::npos);
    EXPECT_NE(reg->find("\"My Pictures\"=\"" + home + "Pictures\""), std::string::npos);
}

TEST(Prefix, PicturesIsAFolderWhenTheUserHasNone)
{
    TempPrefix temp;
    const fs::path pictures = PrefixFolder() / "drive_c/users" / UserName() / "Pictures";
    // is_directory follows links, so a link to a folder would pass the second check; this one
    // rules it out.
    EXPECT_FALSE(fs::is_symlink(pictures));
    EXPECT_TRUE(fs::is_directory(pictures));
}

// What PrefixFolder says when it refuses, or "" when it takes the prefix.
std::string Refusal()
{
    // Without the reset, an answer from an earlier call could hide what has changed since.
    // Exceptions other than Error are let through and fail the test.
    ResetPrefixForTests();
    try {
        PrefixFolder();
        return "";
    } catch (const Error& e) {
        return e.what();
    }
}

TEST(Prefix, EmptyFolderIsLaidOutButAFolderOfOtherThingsIsRefused)
{
    TempPrefix temp;
    fs::create_directories(temp.Prefix());
    EXPECT_TRUE(fs::is_symlink(PrefixFolder() / "dosdevices/c:"));

    // Someone else's folder (KORVEL_PREFIX=/etc, say): nothing is made in it, not even a lock.
    fs::remove_all(temp.Prefix());
    fs::create_directories(temp.Prefix());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // prefix is examined.
    std::ofstream(temp.Prefix() / "keep.txt") << "mine";
    EXPECT_NE(Refusal().find("already holds other files and no prefix"), std::string::npos);
    // keep.txt is the one entry; a lock file or a drive folder left behind would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Prefix()), fs::directory_iterator()), 1);

    // A prefix made by hand, with the user's own things beside it, is a prefix.
    fs::create_directories(temp.Prefix() / "drive_c");
    // drive_c is the one thing added since the refusal above, so it is what marks the folder as a
    // prefix.
    EXPECT_EQ(Refusal(), "");
    EXPECT_TRUE(fs::exists(temp.Prefix() / "keep.txt"));
}

TEST(Prefix, ALinkOfAnotherUserOnTheWayIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    TempPrefix temp;
    const fs::path base = temp.Prefix().parent_path();
    fs::create_directories(base / "mine/prefix");
    fs::create_directories(base / "mine/deeper");
    const auto link = [](const fs::path& target, const fs::path& at, uid_t owner) {
        // The target is stored as given. A relative one such as ../mine is resolved from the
        // folder that holds the link, not from the working directory.
        fs::create_directory_symlink(target, at);
        // lchown changes the link itself. chown would follow it and hand base/mine to the other
        // user, which would spoil the cases that must be accepted.
        if (::lchown(at.c_str(), owner, owner) != 0)
            throw std::runtime_error("lchown");
    };
    link(base / "mine", base / "ours", ::geteuid());
    link(base / "mine", base / "theirs", 65534);
    link("../mine", base / "mine/deeper/up-theirs", 65534); // a link inside another's target
    link("theirs", base / "relative-ours", ::geteuid());

    // A link counts wherever it is met on the way. relative-ours is our own link, but it leads to
    // theirs, so it is refused. ours/../theirs goes through ours to mine, up to base and then
    // through theirs. up-theirs ends at mine, which is ours, yet the link to it is not.
    const struct {
        const char* prefix;
        bool refused;
    } cases[] = {
        {"mine/prefix", false},         {"ours/prefix", false},
        {"theirs/prefix", true},        {"mine/deeper/up-theirs/prefix", true},
        {"relative-ours/prefix", true}, {"ours/../theirs/prefix", true},
    };
    // The order of the cases matters little: mine/prefix is empty at first and is laid out by the
    // first case, and ours/prefix then reaches the same folder as a finished prefix.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        ::setenv("KORVEL_PREFIX", (base / c.prefix).c_str(), 1);
        // Refusal resets before it asks, so the KORVEL_PREFIX just set takes effect.
        const std::string refusal = Refusal();
        EXPECT_EQ(refusal.find("belongs to another user") != std::string::npos, c.refused)
            << refusal;
    }
}

TEST(Prefix, HandMadePrefixWithoutDriveLinksGetsTheStandardDrives)
{
    TempPrefix temp;
    // drive_c without dosdevices is taken as a prefix; the missing links are added and the Pics
    // folder stays.
    fs::create_directories(temp.Prefix() / "drive_c/Pics");
    ResetPrefixForTests();
    EXPECT_EQ(fs::read_symlink(PrefixFolder() / "dosdevices/c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(PrefixFolder() / "dosdevices/z:"), "/");
    EXPECT_TRUE(fs::is_directory(PrefixFolder() / "drive_c/Pics"));
}

TEST(Prefix, DefaultsToTheUsersDataFolder)
{
    // The temporary home has to be in place first, because the last step falls back to
    // .local/share below the home folder and lays out a prefix there. The order of choice is
    // KORVEL_PREFIX, then XDG_DATA_HOME, then that fallback.
    TempPrefix temp;
    ::unsetenv("KORVEL_PREFIX");
    ::setenv("XDG_DATA_HOME", (temp.Root() / "data").c_str(), 1);
    ResetPrefixForTests();
    EXPECT_EQ(PrefixFolder(), temp.Root() / "data/korvel");

    ::unsetenv("XDG_DATA_HOME");
    ResetPrefixForTests();
    EXPECT_EQ(PrefixFolder(), temp.Home() / ".local/share/korvel");
    EXPECT_TRUE(fs::is_directory(temp.Home() / ".local/share/korvel/drive_c/TEMP"));
}

TEST(Prefix, MadeForItsUserAlone)
{
    TempPrefix temp;
    ::umask(0); // a loose umask must not open a new prefix to others
    // The umask belongs to the whole process, so 022 is set again right after this call and does
    // not leak into the checks and tests that follow.
    PrefixFolder();
    ::umask(022);
    // owner_all is 0700, and the comparison is exact, so one group or other bit fails it.
    EXPECT_EQ(fs::status(temp.Prefix()).permissions(), fs::perms::owner_all);
}

TEST(Prefix, AHandMadePrefixGetsItsMissingShellFoldersOnEveryStart)
{
    TempPrefix temp;
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    fs::create_directories(temp.Prefix() / "drive_c");
    std::ofstream(temp.Prefix() / "registry.reg", std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" << key
        << "]\r\n\"Desktop\"=\"C:\\\\Elsewhere\"\r\n\r\n";
    ResetPrefixForTests();
    PrefixFolder();

    const std::string home = "C:\\users\\" + UserName() + "\\";
    // Reads and parses the file again on each call, so it shows what the last start wrote to disk
    // and not a store kept in memory.
    auto value = [&](const char* name) {
        const auto text = ReadHostFile(temp.Prefix() / "registry.reg");
        return RegistryStore::Parse(*text).Value(RootKey::CurrentUser, key, name);
    };
    EXPECT_EQ(value("Desktop"), "C:\\Elsewhere"); // the user's own value stays
    EXPECT_EQ(value("Programs"), home + "Start Menu\\Programs");
    EXPECT_EQ(value("My Pictures"), home + "Pictures");
    EXPECT_TRUE(fs::is_directory(temp.DriveC() / "users" / UserName() / "Start Menu/Programs"));
    // Folders are made for the values that were filled in. Desktop had a value pointing elsewhere,
    // so its standard folder is not made.
    EXPECT_FALSE(fs::exists(temp.DriveC() / "users" / UserName() / "Desktop"));

    // Removed again by hand: the next program start puts it back.
    RegistryStore store = RegistryStore::Parse(*ReadHostFile(temp.Prefix() / "registry.reg"));
    // The whole key goes, the user's Elsewhere with it, so the next start fills in Desktop with
    // the standard folder as well.
    store.DeleteKey(RootKey::CurrentUser, key);
    std::ofstream(temp.Prefix() / "registry.reg", std::ios::binary | std::ios::trunc)
        << store.Serialize();
    ResetPrefixForTests();
    PrefixFolder();
    EXPECT_EQ(value("Programs"), home + "Start Menu\\Programs");
    EXPECT_EQ(value("Desktop"), home + "Desktop");
}

TEST(Prefix, APrefixOthersCouldChangeIsRefused)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        // Gets the path of a finished prefix and breaks one thing in it; says is a piece of the
        // message expected for that.
        std::function<void(const fs::path&)> spoil;
        const char* says;
    } cases[] = {
        {"prefix writable by all", [](const fs::path& p) { fs::permissions(p, fs::perms(0777)); },
         "may be changed by other users"},
        {"prefix writable by its group",
         [](const fs::path& p) { fs::permissions(p, fs::perms(0770)); },
         "may be changed by other users"},
        {"registry writable by all",
         [](const fs::path& p) { fs::permissions(p / "registry.reg", fs::perms(0666)); },
         "registry file"},
        {"registry is a pipe",
         [](const fs::path& p) {
             // The pipe takes the registry's place with mode 0600, so the type, not the
             // permissions, is what gets refused.
             fs::remove(p / "registry.reg");
             ::mkfifo((p / "registry.reg").c_str(), 0600);
         },
         "not a plain file"},
        {"prefix of another user",
         [](const fs::path& p) {
             if (::chown(p.c_str(), 65534, 65534) != 0)
                 throw std::runtime_error("chown");
         },
         "belongs to another user"},
        {"registry of another user",
         [](const fs::path& p) {
             if (::chown((p / "registry.reg").c_str(), 65534, 65534) != 0)
                 throw std::runtime_error("chown");
         },
         "belongs to another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases are picked by their name: a new case that changes an owner needs the words
        // "another user" in it, or it will run without root and throw.
        if (!root && std::string(c.name).find("another user") != std::string::npos)
            continue; // changing an owner needs root
        TempPrefix temp;
        // Lays out a good prefix first, so that the damage done next is the one thing wrong with
        // it. A new TempPrefix per case keeps the damage from the next one.
        PrefixFolder();
        c.spoil(temp.Prefix());
        ResetPrefixForTests();
        // The second call must refuse as well: a prefix that failed once must not be remembered as
        // accepted.
        for (int call = 0; call < 2; ++call) {
            try {
                PrefixFolder();
                ADD_FAILURE() << "not refused";
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            }
        }
        EXPECT_THROW(HostPath("C:\\TEMP"), Error); // no file operation goes on in it
    }
}
