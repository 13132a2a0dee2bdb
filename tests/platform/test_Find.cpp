#include "Files.h"
#include "TempPrefix.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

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
