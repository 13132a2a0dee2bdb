/*
 * Checks what happens when file permissions and file types matter: secrets written for their owner
 * alone, host files read under a chosen trust level, and the host name Qt gets for a Windows path.
 * The tests build a TempPrefix before they touch a path, because drive C: leads into it. They then
 * loosen modes, plant pipes and device links or change an owner with system calls, and compare the
 * status, text or exception that comes back.
 */
#include "Errors.h"
#include "HostFile.h"
#include "OwnerOnlyFile.h"
#include "QtFileName.h"
#include "TempPrefix.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

// The mask 07777 drops the file type, so a plain file's 0100600 becomes 0600. A failed stat gives
// 0, which differs from the mode the tests expect, so a missing file fails the comparison.
mode_t ModeOf(const fs::path& file)
{
    struct stat st {
    };
    return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST(OwnerOnlyFile, WrittenWithMode0600AndReadBack)
{
    TempPrefix temp;
    ::umask(0); // the file must not take its mode from a loose umask
    WriteOwnerOnlyFile("C:\\secret.txt", "password file", "pa ss\n");
    ::umask(022);
    EXPECT_EQ(ModeOf(temp.DriveC() / "secret.txt"), mode_t(0600));
    std::string refusal;
    // The path differs in case from the one written, so the read also relies on Windows names
    // being found without regard to case.
    EXPECT_EQ(ReadOwnerOnlyFile("c:\\SECRET.TXT", "password file", refusal), "pa ss\n");
    EXPECT_EQ(refusal, "");

    // A rewrite replaces a file that had become loose.
    ::chmod((temp.DriveC() / "secret.txt").c_str(), 0644);
    WriteOwnerOnlyFile("C:\\secret.txt", "password file", "new");
    EXPECT_EQ(ModeOf(temp.DriveC() / "secret.txt"), mode_t(0600));
    EXPECT_EQ(ReadOwnerOnlyFile("C:\\secret.txt", "password file", refusal), "new");
}

TEST(OwnerOnlyFile, RefusesWhatOthersCouldUseAndWhatIsNoFile)
{
    TempPrefix temp;
    // The modes set below differ in one point from 0600: 0604 lets others read, 0640 lets the
    // group read, 0610 lets the group execute. One bit outside the owner's three is enough for a
    // refusal.
    temp.Write("loose.txt", "x");
    temp.Write("group.txt", "x");
    temp.Write("exec.txt", "x");
    ::chmod((temp.DriveC() / "loose.txt").c_str(), 0604);
    ::chmod((temp.DriveC() / "group.txt").c_str(), 0640);
    ::chmod((temp.DriveC() / "exec.txt").c_str(), 0610);
    // A plain open of a pipe for reading waits for a writer, and none comes here, so a careless
    // reader would hang instead of refusing.
    ASSERT_EQ(::mkfifo((temp.DriveC() / "pipe.txt").c_str(), 0600), 0);
    fs::create_directories(temp.DriveC() / "folder.txt");
    fs::create_symlink("/dev/null", temp.DriveC() / "device.txt");

    const struct {
        const char* path;
        const char* says;
    } cases[] = {
        {"C:\\loose.txt", "chmod 600"},        {"C:\\group.txt", "chmod 600"},
        {"C:\\exec.txt", "chmod 600"},         {"C:\\pipe.txt", "is not a file"},
        {"C:\\folder.txt", "is not a file"},   {"C:\\device.txt", "is not a file"},
        {"C:\\missing.txt", "cannot be read"}, {"Q:\\nodrive.txt", "drive that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string refusal;
        EXPECT_FALSE(ReadOwnerOnlyFile(c.path, "password file", refusal).has_value());
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        // rfind from position 0 can match just at the start, so this is a starts-with test. It
        // shows that the description passed in opens the sentence.
        EXPECT_EQ(refusal.rfind("The password file \"", 0), 0u) << refusal;
    }
}

TEST(OwnerOnlyFile, WriteFailureNamesTheFile)
{
    TempPrefix temp;
    try {
        WriteOwnerOnlyFile("C:\\no folder\\secret.txt", "password file", "x");
        // Reached when the write returns normally; without this line a missing exception would
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Cannot write the password file \"C:\\no folder\\secret.txt\": ", 0),
                  0u)
            << e.what();
    }
}

TEST(HostFile, PlainFileReadsNeverBlockAndCheckTrust)
{
    TempPrefix temp;
    const fs::path c = temp.DriveC();
    temp.Write("plain", "abc");
    temp.Write("shared", "abc");
    ::chmod((c / "plain").c_str(), 0600);
    ::chmod((c / "shared").c_str(), 0664);
    ASSERT_EQ(::mkfifo((c / "fifo").c_str(), 0600), 0);
    // /dev/zero has no end, so a reader that did not look at the file type first would read until
    // its limit.
    fs::create_symlink("/dev/zero", c / "zero");
    // 70000 bytes pass under the default limit but exceed the 65536 given further down, so one
    // file shows both outcomes.
    temp.Write("big", std::string(70000, 'b'));
    ::chmod((c / "big").c_str(), 0600);

    // The mode 0664 of "shared" fails both stricter trust levels, while Anyone takes it.
    // "plain/below" goes through a file as if it were a folder, which the system reports as
    // ENOTDIR and not ENOENT; both count as Missing.
    const struct {
        const char* name;
        FileTrust trust;
        HostRead status;
    } cases[] = {
        {"plain", FileTrust::Anyone, HostRead::Ok},
        {"plain", FileTrust::Ours, HostRead::Ok},
        {"plain", FileTrust::OwnerOnly, HostRead::Ok},
        {"shared", FileTrust::Anyone, HostRead::Ok},
        {"shared", FileTrust::Ours, HostRead::OpenToOthers},
        {"shared", FileTrust::OwnerOnly, HostRead::OpenToOthers},
        {"fifo", FileTrust::Anyone, HostRead::NotPlainFile},
        {"zero", FileTrust::Anyone, HostRead::NotPlainFile},
        {"missing", FileTrust::Anyone, HostRead::Missing},
        {"plain/below", FileTrust::Anyone, HostRead::Missing},
        {"big", FileTrust::Anyone, HostRead::Ok},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ReadPlainHostFile(c / k.name, k.trust).status, k.status);
    }
    EXPECT_EQ(ReadPlainHostFile(c / "big", FileTrust::Anyone, 65536).status, HostRead::TooLarge);
    EXPECT_EQ(ReadPlainHostFile(c / "plain").text, "abc");
    // ReadHostFile keeps two cases apart: a missing file is an ordinary empty answer, a pipe in
    // its place is an error.
    EXPECT_EQ(ReadHostFile(c / "missing"), std::nullopt);
    EXPECT_THROW(ReadHostFile(c / "fifo"), Error);
}

TEST(HostFile, ForeignOwnerIsNotOurs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    TempPrefix temp;
    const fs::path file = temp.Write("foreign", "x");
    ::chmod(file.c_str(), 0600);
    // The mode stays 0600, so the owner alone decides the result.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    EXPECT_EQ(ReadPlainHostFile(file, FileTrust::Ours).status, HostRead::NotOurs);
    EXPECT_EQ(ReadPlainHostFile(file, FileTrust::Anyone).status, HostRead::Ok);
}

TEST(QtFileName, NamesTheHostFileOfAWindowsPath)
{
    TempPrefix temp;
    const fs::path file = temp.Write("Music/Tune ü.mp3", "x");
    // The ASCII letters differ in case from the name on disk, while the ü is the same in both.
    QFile qt(QtFileName("c:\\music\\TUNE ü.MP3"));
    ASSERT_TRUE(qt.open(QIODevice::ReadOnly)) << qt.fileName().toStdString();
    EXPECT_EQ(qt.readAll(), "x");
    EXPECT_EQ(QtFileName("Q:\\nodrive"), QString());
}
