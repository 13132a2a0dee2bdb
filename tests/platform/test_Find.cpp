#include "Files.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

// Every entry that FindFirst/FindNext report, by name, with its attributes.
std::map<std::string, int> Find(const std::string& pattern, int mask, int* firstResult = nullptr)
{
    std::map<std::string, int> found;
    TSearchRec rec;
    int result = FindFirst(pattern, mask, rec);
    if (firstResult)
        *firstResult = result;
    while (result == 0) {
        EXPECT_FALSE(found.count(rec.Name)) << "reported twice: " << rec.Name;
        found[rec.Name] = rec.Attr;
        result = FindNext(rec);
    }
    FindClose(rec);
    return found;
}

std::set<std::string> Names(const std::map<std::string, int>& found)
{
    std::set<std::string> names;
    for (const auto& [name, attr] : found)
        names.insert(name);
    return names;
}

class FindFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp.Write("Pics/Holiday.JPG", "12345");
        temp.Write("Pics/cat.bmp");
        temp.Write("Pics/notes.txt");
        temp.Write("Pics/README");
        temp.Write("Pics/.hidden.bmp");
        temp.Write("Pics/Album.jpg/inner.txt"); // a folder whose name looks like a picture
        const fs::path locked = temp.Write("Pics/locked.gif");
        fs::permissions(locked, fs::perms(0444));
    }
    TempPrefix temp;
};

} // namespace

TEST_F(FindFixture, MasksMatchAsOnWindows)
{
    const struct {
        const char* pattern;
        int mask;
        std::set<std::string> names;
    } cases[] = {
        {"C:\\Pics\\*.*",
         faAnyFile,
         {".", "..", "Holiday.JPG", "cat.bmp", "notes.txt", "README", ".hidden.bmp", "Album.jpg",
          "locked.gif"}},
        {"C:\\Pics\\*",
         faAnyFile,
         {".", "..", "Holiday.JPG", "cat.bmp", "notes.txt", "README", ".hidden.bmp", "Album.jpg",
          "locked.gif"}},
        {"C:\\Pics\\*.*", 0, {"Holiday.JPG", "cat.bmp", "notes.txt", "README", "locked.gif"}},
        {"C:\\Pics\\*.*",
         faReadOnly | faArchive,
         {"Holiday.JPG", "cat.bmp", "notes.txt", "README", "locked.gif"}},
        {"C:\\Pics\\*.*",
         faDirectory,
         {".", "..", "Holiday.JPG", "cat.bmp", "notes.txt", "README", "Album.jpg", "locked.gif"}},
        {"C:\\Pics\\*.bmp", faAnyFile, {"cat.bmp", ".hidden.bmp"}},
        {"c:\\pics\\*.JPG", faAnyFile, {"Holiday.JPG", "Album.jpg"}},
        {"C:\\Pics\\*.jpg", 0, {"Holiday.JPG"}},
        {"C:\\Pics\\?at.BMP", faAnyFile, {"cat.bmp"}},
        {"C:\\Pics\\readme.*", faAnyFile, {"README"}},
        {"C:\\Pics\\*.", faAnyFile, {".", "..", "README"}},
        {"C:\\Pics\\notes.txt", faAnyFile, {"notes.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern + std::string(" mask ") + std::to_string(c.mask));
        EXPECT_EQ(Names(Find(c.pattern, c.mask)), c.names);
    }
}

TEST_F(FindFixture, AttributesAndSizes)
{
    const auto found = Find("C:\\Pics\\*.*", faAnyFile);
    EXPECT_EQ(found.at("."), faDirectory);
    EXPECT_EQ(found.at(".."), faDirectory);
    EXPECT_EQ(found.at("Album.jpg"), faDirectory);
    EXPECT_EQ(found.at("cat.bmp"), faArchive);
    EXPECT_EQ(found.at(".hidden.bmp"), faArchive | faHidden);
    EXPECT_EQ(found.at("locked.gif"), faArchive | faReadOnly);

    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Pics\\holiday.jpg", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "Holiday.JPG");
    EXPECT_EQ(rec.Size, 5);
    EXPECT_NE(FindNext(rec), 0);
    FindClose(rec);
}

TEST_F(FindFixture, DriveRootHasNoDotEntries)
{
    const auto names = Names(Find("C:\\*.*", faAnyFile));
    EXPECT_FALSE(names.count("."));
    EXPECT_FALSE(names.count(".."));
    EXPECT_TRUE(names.count("Pics"));
    EXPECT_TRUE(names.count("TEMP"));
}

TEST_F(FindFixture, NothingFoundAndMissingFolders)
{
    const struct {
        const char* pattern;
        int expected;
    } cases[] = {
        {"C:\\Pics\\*.png", 2},        {"C:\\Pics\\", 2}, {"C:\\Nowhere\\*.*", 3}, {"Q:\\*.*", 3},
        {"\\\\server\\share\\*.*", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        int result = 0;
        EXPECT_TRUE(Find(c.pattern, faAnyFile, &result).empty());
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(FindFixture, EntriesDeletedDuringTheWalkAreSkipped)
{
    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Pics\\*.*", 0, rec), 0);
    std::set<std::string> seen;
    int result = 0;
    // Delete every file as soon as the first one is seen, as a removal loop might.
    for (const char* name : {"Holiday.JPG", "cat.bmp", "notes.txt", "README", "locked.gif"})
        fs::remove(temp.DriveC() / "Pics" / name);
    seen.insert(rec.Name);
    while ((result = FindNext(rec)) == 0)
        seen.insert(rec.Name);
    FindClose(rec);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(FindNext(rec), 18);
}

namespace
{

// The names a search reports, in the order it reports them.
std::vector<std::string> Order(const std::string& pattern)
{
    std::vector<std::string> names;
    TSearchRec rec;
    for (int r = FindFirst(pattern, faAnyFile, rec); r == 0; r = FindNext(rec))
        names.push_back(rec.Name);
    FindClose(rec);
    return names;
}

} // namespace

TEST(FindOrder, NamesComeUpperCasedThenByteByByte)
{
    const struct {
        const char* a;
        const char* b;
    } less[] = {
        {"IMG_0198.jpg", "IMG_0412.jpg"},
        {"img_0412.jpg", "IMG_0585.jpg"}, // case does not count first
        {"a_.jpg", "B.jpg"},              // 'A' < 'B' once upper-cased
        {"Zebra", "_under"},              // '_' (0x5F) after 'Z' (0x5A) once upper-cased
        {"a", "A1"},
        {"9", "A"},
        {".hidden", "0"},
        {"ABC", "abc"}, // twins: byte by byte, upper case first
        {"Abc", "abc"},
        {"Zed", "\xC3\x81rbol"},          // names outside ASCII come after every ASCII letter
        {"\xC3\x81rbol", "\xC3\xA1rbol"}, // and are not folded
        {"x10", "x9"},
    };
    for (const auto& c : less) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_TRUE(NameOrderLess(c.a, c.b));
        EXPECT_FALSE(NameOrderLess(c.b, c.a));
    }
    EXPECT_FALSE(NameOrderLess("same", "same"));
}

TEST(FindOrder, AFolderIsListedInNameOrderWithDotsFirst)
{
    TempPrefix temp;
    // Made in scrambled order, so that the file system's own order shows if it leaks through.
    const std::vector<std::string> made = {
        "IMG_0585.jpg", "img_0198.JPG", "\xC3\xA9t\xC3\xA9.jpg",
        "IMG_0412.jpg", "10.jpg",       ".dot.jpg",
        "2.jpg",        "Beach.jpg",    "apple.jpg",
        "APPLE.jpg",
    };
    for (const auto& name : made)
        temp.Write("Pics/" + name);
    const std::vector<std::string> expected = {
        ".",
        "..",
        ".dot.jpg",
        "10.jpg",
        "2.jpg",
        "APPLE.jpg",
        "apple.jpg",
        "Beach.jpg",
        "img_0198.JPG",
        "IMG_0412.jpg",
        "IMG_0585.jpg",
        "\xC3\xA9t\xC3\xA9.jpg",
    };
    EXPECT_EQ(Order("C:\\Pics\\*.*"), expected);
    EXPECT_EQ(Order("C:\\Pics\\img*.jpg"),
              (std::vector<std::string>{"img_0198.JPG", "IMG_0412.jpg", "IMG_0585.jpg"}));
}

TEST(FindDelete, AFoundEntryIsDeletedAsItselfNeverAsAWindowsPath)
{
    TempPrefix temp;
    // Names that hold backslashes, as Windows zips unpacked on Linux leave them.
    const fs::path install = temp.DriveC() / "Install";
    const fs::path precious = temp.Write("users/me/Pictures/precious.jpg");
    const fs::path inner = temp.Write("Install/sub/inner.jpg");
    std::ofstream(install / "..\\users\\me\\Pictures\\precious.jpg") << "x";
    std::ofstream(install / "sub\\inner.jpg") << "x";

    TSearchRec rec;
    std::vector<std::string> deleted;
    for (int r = FindFirst("C:\\Install\\*.jpg", faAnyFile, rec); r == 0; r = FindNext(rec))
        if (DeleteFoundFile(rec))
            deleted.push_back(ShownName(rec.Name));
    FindClose(rec);

    EXPECT_EQ(deleted, (std::vector<std::string>{"..\\users\\me\\Pictures\\precious.jpg",
                                                 "sub\\inner.jpg"}));
    EXPECT_TRUE(fs::exists(precious));
    EXPECT_TRUE(fs::exists(inner));
    EXPECT_FALSE(fs::exists(install / "sub\\inner.jpg"));
}

TEST(FindDelete, FoldersReadOnlyFilesAndDotsStayLinksGoAsLinks)
{
    TempPrefix temp;
    const fs::path target = temp.Write("Elsewhere/target.jpg");
    temp.Write("Box/sub/kept.jpg");
    const fs::path locked = temp.Write("Box/locked.jpg");
    fs::permissions(locked, fs::perms(0444));
    fs::create_symlink(target, temp.DriveC() / "Box/link.jpg");
    temp.Write("Box/plain.jpg");

    TSearchRec rec;
    std::map<std::string, bool> result;
    for (int r = FindFirst("C:\\Box\\*.*", faAnyFile, rec); r == 0; r = FindNext(rec))
        result[rec.Name] = DeleteFoundFile(rec);
    FindClose(rec);
    const std::map<std::string, bool> expected = {
        {".", false},   {"..", false},         {"link.jpg", true},
        {"sub", false}, {"locked.jpg", false}, {"plain.jpg", true},
    };
    EXPECT_EQ(result, expected);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_TRUE(fs::exists(temp.DriveC() / "Box/sub/kept.jpg"));

    TSearchRec none;
    EXPECT_FALSE(DeleteFoundFile(none));
}

TEST(FindDelete, TheSearchKeepsItsFolderWhenThePathIsSwapped)
{
    TempPrefix temp;
    temp.Write("Box/a.jpg");
    const fs::path other = temp.Write("Other/a.jpg");
    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Box\\*.jpg", faAnyFile, rec), 0);
    // The searched folder is moved away and a link to another folder put in its place.
    fs::rename(temp.DriveC() / "Box", temp.DriveC() / "Moved");
    fs::create_directory_symlink(temp.DriveC() / "Other", temp.DriveC() / "Box");
    EXPECT_TRUE(DeleteFoundFile(rec));
    FindClose(rec);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(temp.DriveC() / "Moved/a.jpg"));
}
