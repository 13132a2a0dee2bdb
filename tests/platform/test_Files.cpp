#include "Files.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;

TEST(Files, ExistenceOfFilesFoldersAndLinks)
{
    TempPrefix temp;
    temp.Write("Data/file.txt");
    fs::create_directory_symlink(temp.DriveC() / "Data", temp.DriveC() / "FolderLink");
    fs::create_symlink(temp.DriveC() / "Data/file.txt", temp.DriveC() / "FileLink");
    fs::create_symlink(temp.DriveC() / "gone", temp.DriveC() / "Dangling");

    // The link flag concerns only the last part of the path: C:\FolderLink is a link, but
    // C:\FolderLink\file.txt, reached through it, is not. A link to a folder counts as a folder
    // and any other link as a file, which is why the dangling one still exists as a file.
    const struct {
        const char* path;
        bool file, folder, link;
    } cases[] = {
        {"C:\\Data\\file.txt", true, false, false},
        {"c:\\DATA\\FILE.TXT", true, false, false},
        {"C:\\Data", false, true, false},
        {"C:\\Data\\", false, true, false},
        {"C:\\", false, true, false},
        {"c:", false, true, false},
        {"C:\\FolderLink", false, true, true},
        {"C:\\folderlink\\", false, true, true},
        {"C:\\FileLink", true, false, true},
        {"C:\\Dangling", true, false, true},
        {"C:\\FolderLink\\file.txt", true, false, false},
        {"C:\\Data\\missing", false, false, false},
        {"C:\\Data\\file.txt\\x", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(DirectoryExists(c.path), c.folder);
        EXPECT_EQ(IsLink(c.path), c.link);
    }
}

TEST(Files, DeleteRemovesFilesAndLinksButNeverFoldersOrTargets)
{
    TempPrefix temp;
    const fs::path target = temp.Write("Data/keep.txt");
    fs::create_symlink(target, temp.DriveC() / "Link.txt");
    fs::create_directory_symlink(temp.DriveC() / "Data", temp.DriveC() / "FolderLink");
    temp.Write("Data/gone.txt");

    EXPECT_TRUE(DeleteFile("C:\\link.txt"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.DriveC() / "Link.txt")));
    EXPECT_TRUE(fs::exists(target));

    EXPECT_TRUE(DeleteFile("C:\\Data\\GONE.TXT"));
    // The line above removed GONE.TXT, so this other spelling of the same name finds nothing left
    // to delete.
    EXPECT_FALSE(DeleteFile("C:\\Data\\gone.txt"));
    EXPECT_FALSE(DeleteFile("C:\\Data"));
    // A link to a folder is refused here like a folder; RemoveDir is the call that takes such a
    // link away.
    EXPECT_FALSE(DeleteFile("C:\\FolderLink"));
    EXPECT_TRUE(fs::exists(target));
}

TEST(Files, CopyKeepsTheRunBitAndHonoursFailIfExists)
{
    TempPrefix temp;
    const fs::path program = temp.Write("Data/Trovik.exe", "program");
    fs::permissions(program, fs::perms(0755));
    temp.Write("Dest/Trovik.exe", "old");

    // The third argument is fail-if-exists: with true the old content has to survive, with false
    // the same copy replaces it.
    EXPECT_FALSE(CopyFile("C:\\Data\\Trovik.exe", "C:\\Dest\\Trovik.exe", true));
    EXPECT_EQ(*ReadHostText(temp.DriveC() / "Dest/Trovik.exe"), "old");
    EXPECT_TRUE(CopyFile("C:\\Data\\Trovik.exe", "C:\\Dest\\Trovik.exe", false));
    EXPECT_EQ(*ReadHostText(temp.DriveC() / "Dest/Trovik.exe"), "program");
    EXPECT_TRUE(CopyFile("C:\\Data\\Trovik.exe", "C:\\Dest\\New.exe", true));
    EXPECT_EQ(fs::status(temp.DriveC() / "Dest/New.exe").permissions() & fs::perms::all,
              fs::perms(0755));

    EXPECT_FALSE(CopyFile("C:\\Data\\missing.exe", "C:\\Dest\\x.exe", false));
    EXPECT_FALSE(CopyFile("C:\\Data\\Trovik.exe", "C:\\NoSuchFolder\\x.exe", false));
    EXPECT_FALSE(CopyFile("C:\\Data\\Trovik.exe", "C:\\Dest", false));
    // Source and destination are one file in two spellings. A copy that opened the destination for
    // writing first would empty the source, so the content is checked again afterwards.
    EXPECT_FALSE(CopyFile("C:\\Data\\Trovik.exe", "c:\\data\\trovik.exe", false));
    EXPECT_EQ(*ReadHostText(program), "program");
    EXPECT_FALSE(fs::exists(temp.DriveC() / "NoSuchFolder"));
}

TEST(Files, FoldersAreMadeAndRemovedOneLevelAtATime)
{
    TempPrefix temp;
    // The parent C:\A does not exist yet, and CreateDir does not fill in missing levels.
    EXPECT_FALSE(CreateDir("C:\\A\\B"));
    EXPECT_TRUE(CreateDir("C:\\A"));
    // C:\a is already there as A, so a second folder that differs only in case must not appear
    // beside it.
    EXPECT_FALSE(CreateDir("C:\\a"));
    EXPECT_TRUE(CreateDir("C:\\a\\B"));
    temp.Write("A/B/file.txt");
    EXPECT_FALSE(RemoveDir("C:\\A\\B"));
    EXPECT_TRUE(DeleteFile("C:\\A\\B\\file.txt"));
    EXPECT_TRUE(RemoveDir("C:\\A\\b"));
    EXPECT_FALSE(RemoveDir("C:\\A\\b"));

    // A link to a folder goes as a link, and only once the folder it names is empty; what it
    // points at stays.
    temp.Write("Real/inside.txt");
    fs::create_directory_symlink(temp.DriveC() / "Real", temp.DriveC() / "A/Link");
    EXPECT_FALSE(RemoveDir("C:\\A\\Link"));
    EXPECT_TRUE(fs::is_symlink(temp.DriveC() / "A/Link"));
    fs::remove(temp.DriveC() / "Real/inside.txt");
    EXPECT_TRUE(RemoveDir("C:\\A\\Link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.DriveC() / "A/Link")));
    EXPECT_TRUE(fs::is_directory(temp.DriveC() / "Real"));
    // This succeeds only because B and the link have both gone; anything left in A would make it
    // fail.
    EXPECT_TRUE(RemoveDir("C:\\A"));
}

TEST(Files, ReadOnlyFilesStayAsOnWindows)
{
    TempPrefix temp;
    const fs::path locked = temp.Write("locked.txt");
    fs::permissions(locked, fs::perms(0444));
    fs::create_symlink(locked, temp.DriveC() / "link.txt");
    // On Linux, unlinking depends on the rights of the folder and not on those of the file, so a
    // plain unlink would succeed here. The refusal has to come from DeleteFile looking at the
    // file's own mode.
    EXPECT_FALSE(DeleteFile("C:\\locked.txt"));
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_TRUE(DeleteFile("C:\\link.txt")); // the link itself is not read-only
    EXPECT_TRUE(fs::exists(locked));
}

TEST(Files, SameFileSeesThroughSpellingsAndLinks)
{
    TempPrefix temp;
    temp.Write("Real/file.txt");
    fs::create_directory_symlink(temp.DriveC() / "Real", temp.DriveC() / "Link");
    fs::create_directories(temp.DriveC() / "Other");
    // Sameness is about what the paths reach, not about their text: C:\Missing is not even the
    // same as itself, because nothing is there to compare.
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"C:\\Real", "c:\\REAL\\", true},
        {"C:\\Link\\", "C:\\Real", true},
        {"C:\\Link\\file.txt", "C:\\real\\FILE.TXT", true},
        {"C:\\Real", "C:\\Other", false},
        {"C:\\Missing", "C:\\Missing", false},
        {"Q:\\", "C:\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
    }
    // Z: stands for the host's root, so putting it before an absolute host path gives a second
    // route to the same folder, here with forward slashes.
    std::string throughZ = "Z:";
    throughZ += (temp.DriveC() / "Real").string();
    EXPECT_TRUE(SameFile(throughZ, "C:\\Real"));
}

TEST(Files, RenameNeverReplaces)
{
    TempPrefix temp;
    temp.Write("one.txt", "1");
    temp.Write("two.txt", "2");
    // The host's rename would silently replace two.txt, so RenameFile has to refuse a taken name
    // itself.
    EXPECT_FALSE(RenameFile("C:\\one.txt", "C:\\two.txt"));
    EXPECT_TRUE(RenameFile("C:\\ONE.txt", "C:\\three.txt"));
    EXPECT_EQ(*ReadHostText(temp.DriveC() / "three.txt"), "1");
    EXPECT_FALSE(RenameFile("C:\\one.txt", "C:\\four.txt"));

    // A change of letter case only is a rename too.
    EXPECT_TRUE(RenameFile("C:\\three.txt", "C:\\Three.TXT"));
    EXPECT_TRUE(fs::exists(temp.DriveC() / "Three.TXT"));
    EXPECT_FALSE(fs::exists(temp.DriveC() / "three.txt"));
    // The new name is found in both renames, as the file itself. Only a real change of spelling
    // counts as a rename; the identical name is refused.
    EXPECT_FALSE(RenameFile("C:\\Three.TXT", "C:\\Three.TXT"));
}

TEST(Files, CurrentFolder)
{
    TempPrefix temp;
    temp.Write("Pics/Sub/a.bmp");
    EXPECT_TRUE(SetCurrentDir("c:\\pics"));
    EXPECT_EQ(GetCurrentDir(), "C:\\Pics");
    // The change reaches the process's own working folder, not just a remembered string, and the
    // reported path takes its letter case from the disk: c:\pics comes back as C:\Pics.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), temp.DriveC() / "Pics"));
    EXPECT_TRUE(SetCurrentDir("Sub"));
    EXPECT_EQ(GetCurrentDir(), "C:\\Pics\\Sub");
    EXPECT_TRUE(FileExists("a.bmp"));
    EXPECT_TRUE(SetCurrentDir("C:\\"));
    EXPECT_EQ(GetCurrentDir(), "C:\\");
    EXPECT_FALSE(SetCurrentDir("C:\\Nowhere"));
    EXPECT_FALSE(SetCurrentDir("C:\\Pics\\Sub\\a.bmp"));
    // Neither a missing folder nor a file can become the current folder, and the two failed calls
    // leave the earlier one in place.
    EXPECT_EQ(GetCurrentDir(), "C:\\");
    EXPECT_TRUE(SetCurrentDir("Z:\\tmp"));
    EXPECT_EQ(GetCurrentDir(), "Z:\\tmp");
}
