#include "Files.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

TEST(WinPath, Normalize)
{
    TempPrefix temp;
    ASSERT_TRUE(SetCurrentDir("C:\\TEMP"));
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\TEMP\\..\\..\\x", "C:\\x"},
        {"C:\\..\\..\\..", "C:\\"},
        {"C:\\\\Blix.ini", "C:\\Blix.ini"},
        {"C:\\a\\.\\b\\", "C:\\a\\b"},
        {"c:\\Mixed\\Case", "c:\\Mixed\\Case"},
        {"C:/a/b", "C:\\a\\b"},
        {"C:\\", "C:\\"},
        {"C:", "C:\\TEMP"},
        {"x.txt", "C:\\TEMP\\x.txt"},
        {"..\\x", "C:\\x"},
        {".", "C:\\TEMP"},
        {"\\y", "C:\\y"},
        {"C:y", "C:\\TEMP\\y"},
        {"D:y", "D:\\y"},
        {"\\\\server\\share", ""},
        {"\\\\?\\C:\\x", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormalizeWinPath(c.in), c.out);
    }
}

TEST(WinPath, HostPathFindsNamesRegardlessOfCase)
{
    TempPrefix temp;
    const fs::path photo = temp.Write("TEMP/Photo.JPG");
    temp.Write("TEMP/Twin/ab.txt");
    temp.Write("TEMP/TWIN/AB.txt");
    const fs::path c = temp.DriveC();
    ASSERT_TRUE(SetCurrentDir("C:\\TEMP"));

    const struct {
        const char* win;
        fs::path host;
    } cases[] = {
        {"c:\\temp\\photo.jpg", c / "TEMP/Photo.JPG"},
        {"C:\\TEMP\\..\\..\\temp\\PHOTO.jpg", c / "TEMP/Photo.JPG"},
        {"C:\\\\TEMP\\\\Photo.JPG", c / "TEMP/Photo.JPG"},
        {"photo.jpg", c / "TEMP/Photo.JPG"},
        {"C:\\temp\\new\\File.txt", c / "TEMP/new/File.txt"},
        {"C:\\temp\\twin\\ab.TXT", c / "TEMP/TWIN/AB.txt"}, // first of two in byte order
        {"C:\\TEMP\\Twin\\ab.txt", c / "TEMP/Twin/ab.txt"}, // the exact name first
        {"C:\\", c},
        {"z:\\etc", "/etc"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.win);
        const auto host = HostPath(k.win);
        ASSERT_TRUE(host);
        EXPECT_EQ(*host, k.host);
    }
    EXPECT_TRUE(FileExists("C:\\temp\\PHOTO.JPG"));
    EXPECT_TRUE(fs::equivalent(*HostPath("c:\\TEMP\\photo.jpg"), photo));
}

TEST(WinPath, UnknownDrivesAndNetworkPathsDoNotExist)
{
    TempPrefix temp;
    for (const char* path :
         {"Q:\\x", "q:\\", "\\\\server\\share", "\\\\server\\share\\x.jpg", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(HostPath(path));
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(DirectoryExists(path));
    }
}

TEST(WinPath, HostPathsMapBackByTheLongestDrive)
{
    TempPrefix temp;
    const fs::path prefix = PrefixFolder();
    const fs::path other = temp.Root() / "other";
    fs::create_directories(other / "Sub");
    fs::create_directory_symlink(other, prefix / "dosdevices/d:");
    EXPECT_EQ(Drives(), (std::vector<char>{'C', 'D', 'Z'}));

    const struct {
        fs::path host;
        const char* win;
    } cases[] = {
        {prefix / "drive_c", "C:\\"},
        {prefix / "drive_c/TEMP/", "C:\\TEMP"},
        {prefix / "drive_c/TEMP/new.txt", "C:\\TEMP\\new.txt"},
        {prefix / "dosdevices/c:/TEMP", "C:\\TEMP"},
        {other / "Sub", "D:\\Sub"},
        {"/", "Z:\\"},
        {"/etc/hostname", "Z:\\etc\\hostname"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.host);
        EXPECT_EQ(WinPathFromHost(k.host), k.win);
    }
}

TEST(WinPath, PrefixReachedThroughALinkMapsBothWays)
{
    TempPrefix temp;
    fs::create_directories(temp.Root() / "real");
    fs::create_directory_symlink(temp.Root() / "real", temp.Root() / "linked");
    ::setenv("KORVEL_PREFIX", (temp.Root() / "linked").c_str(), 1);
    ResetPrefixForTests();
    PrefixFolder();
    fs::create_directories(temp.Root() / "real/drive_c/Pics");

    EXPECT_EQ(WinPathFromHost(temp.Root() / "real/drive_c/Pics"), "C:\\Pics");
    EXPECT_EQ(WinPathFromHost(temp.Root() / "linked/drive_c/Pics"), "C:\\Pics");
    EXPECT_TRUE(DirectoryExists("C:\\pics"));
}

TEST(WinPath, TheRunningProgramHasAWindowsPath)
{
    TempPrefix temp;
    const std::string exe = ExeName();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(FileExists(exe));
    EXPECT_TRUE(fs::equivalent(*HostPath(exe), fs::read_symlink("/proc/self/exe")));
    EXPECT_EQ(ExeFolder() + "test_WinPath", exe);
}

// Every name a Linux folder can hold has a Windows name that lists, opens and maps back to it:
// the characters a Windows name cannot hold stand as private-use stand-ins, so a backslash is
// never a separator, a colon never a drive, a star never a wildcard, a quote never dropped.
TEST(WinPath, EveryHostNameHasAWindowsNameThatFindsIt)
{
    TempPrefix temp;
    const std::string names[] = {
        "b-dq\".jpg", "back\\slash.jpg", "..\\up\\and\\away.jpg",
        "<lt>gt.jpg", "pipe|.jpg",       "co:lon.jpg",
        "star*.jpg",  "what?.jpg",       "line\nbreak.jpg",
        "cr\r.jpg",   "latin1-\xe9.jpg",
    };
    const fs::path folder = temp.DriveC() / "Names";
    fs::create_directories(folder);
    for (const std::string& name : names) {
        std::ofstream(folder / name) << name;
        SCOPED_TRACE(name);
        const std::string win = WinNameOfHost(name);
        EXPECT_EQ(win.find_first_of("\\:*?\"<>|"), std::string::npos);
        EXPECT_EQ(ShownName(win), name);
        EXPECT_EQ(WinPathFromHost(folder / name), "C:\\Names\\" + win);
        EXPECT_EQ(HostPath("C:\\Names\\" + win), folder / name);
    }
    // What the search lists opens the file it names, and only that one.
    TSearchRec rec;
    std::vector<std::string> listed;
    for (int r = FindFirst("C:\\Names\\*.*", faAnyFile, rec); r == 0; r = FindNext(rec)) {
        if (rec.Name == "." || rec.Name == "..")
            continue;
        listed.push_back(ShownName(rec.Name));
        std::ifstream in(*HostPath("C:\\Names\\" + rec.Name));
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, ShownName(rec.Name));
    }
    FindClose(rec);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}
