#include "Files.h"
#include "Shell.h"
#include "TempPrefix.h"
#include "WaitUntil.h"
#include "WinPath.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

// Waits for a file that a started program writes, up to a generous limit.
std::string WaitForFile(const fs::path& file)
{
    std::string text = "<nothing written>";
    fixture::WaitUntil([&] {
        const auto written = ReadHostText(file);
        if (written && written->ends_with("end\n"))
            text = *written;
        return written && written->ends_with("end\n");
    });
    return text;
}

// A program that writes its working folder and arguments to $TROVIK_SHELL_OUT, and adds its
// arguments as one line to $TROVIK_SHELL_OUT.all, which thus names every start.
const char* const kRecorder =
    "#!/bin/sh\n"
    "echo \"$*\" >> \"$TROVIK_SHELL_OUT.all\"\n"
    "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; echo end; } > \"$TROVIK_SHELL_OUT.tmp\"\n"
    "mv \"$TROVIK_SHELL_OUT.tmp\" \"$TROVIK_SHELL_OUT\"\n";

// The starts the recorder saw once a last, allowed start has written its output: a start that
// should not have been would have begun before it.
std::string StartsUpTo(const fs::path& out, const std::string& last)
{
    EXPECT_TRUE(platform::ShellExecute({"open", "C:\\Tools\\Record.exe", last, ""}));
    WaitForFile(out);
    return ReadHostText(out.string() + ".all").value_or("");
}

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        out = temp.Root() / "out.txt";
        ::setenv("TROVIK_SHELL_OUT", out.c_str(), 1);
        fs::permissions(temp.Write("Tools/Record.exe", kRecorder), fs::perms(0755));
        // xdg-open is replaced by the recorder, so that nothing opens a real browser.
        const fs::path bin = temp.Root() / "bin";
        fs::create_directories(bin);
        fs::copy_file(temp.DriveC() / "Tools/Record.exe", bin / "xdg-open");
        oldPath = std::getenv("PATH");
        ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

    TempPrefix temp;
    fs::path out;
    std::string oldPath;
};

} // namespace

TEST_F(ShellFixture, ProgramsStartInTheirFolderWithAnArgumentVector)
{
    fs::create_directories(temp.DriveC() / "Work Folder");
    ShellRequest request{"open", "c:\\tools\\record.exe",
                         "\"a b\" c x\\\"y \"C:\\dir\\\\\" $(touch${IFS}pwned);id",
                         "C:\\work folder"};
    ASSERT_TRUE(ShellExecute(request));
    EXPECT_EQ(WaitForFile(out),
              (temp.DriveC() / "Work Folder").string() +
                  "\n[a b]\n[c]\n[x\"y]\n[C:\\dir\\]\n[$(touch${IFS}pwned);id]\nend\n");
    EXPECT_FALSE(fs::exists(temp.DriveC() / "Work Folder/pwned"));
}

TEST_F(ShellFixture, WithoutAFolderTheCurrentOneIsUsed)
{
    ASSERT_TRUE(SetCurrentDir("C:\\TEMP"));
    ASSERT_TRUE(ShellExecute({"", "C:\\Tools\\Record.exe", "", ""}));
    EXPECT_EQ(WaitForFile(out), (temp.DriveC() / "TEMP").string() + "\nend\n");
}

TEST_F(ShellFixture, AddressesAndDocumentsGoToTheDesktopOpener)
{
    ASSERT_TRUE(ShellExecute({"open", "https://www.example.com/buy/?a=1&b=$(x)", "", ""}));
    EXPECT_NE(WaitForFile(out).find("\n[https://www.example.com/buy/?a=1&b=$(x)]\nend\n"),
              std::string::npos);
    fs::remove(out);

    temp.Write("Pics/My Photo.jpg");
    ASSERT_TRUE(ShellExecute({"open", "C:\\pics\\my photo.JPG", "ignored", ""}));
    EXPECT_NE(
        WaitForFile(out).find("\n[" + (temp.DriveC() / "Pics/My Photo.jpg").string() + "]\nend\n"),
        std::string::npos);
}

TEST_F(ShellFixture, RefusedRequestsStartNothing)
{
    const ShellRequest cases[] = {
        {"open", "C:\\Tools\\Missing.exe", "", ""},
        {"open", "Q:\\Record.exe", "", ""},
        {"open", "C:\\Tools\\Record.exe", "", "C:\\NoSuchFolder"},
        {"print", "C:\\Tools\\Record.exe", "", ""},
    };
    for (const auto& request : cases) {
        SCOPED_TRACE(request.File + " " + request.Verb);
        EXPECT_FALSE(ShellExecute(request));
    }
    EXPECT_EQ(StartsUpTo(out, "last"), "last\n");
}

TEST_F(ShellFixture, TheSeamReceivesRequestsInstead)
{
    std::vector<ShellRequest> seen;
    SetShellHandlerForTests([&](const ShellRequest& r) {
        seen.push_back(r);
        return true;
    });
    EXPECT_TRUE(ShellExecute({"open", "C:\\Tools\\Record.exe", "x", "C:\\TEMP", SW_SHOWNORMAL}));
    SetShellHandlerForTests(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].File, "C:\\Tools\\Record.exe");
    EXPECT_EQ(seen[0].Directory, "C:\\TEMP");
    EXPECT_EQ(StartsUpTo(out, "last"), "last\n");
}
