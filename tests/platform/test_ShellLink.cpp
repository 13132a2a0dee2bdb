#include "Errors.h"
#include "ShellLink.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

// Runs Debian's lnkinfo on a link file and returns the value of one of its report lines.
std::string LnkInfoField(const fs::path& link, const std::string& field)
{
    FILE* pipe = ::popen(("lnkinfo '" + link.string() + "' 2>&1").c_str(), "r");
    if (!pipe)
        return "<lnkinfo did not start>";
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ::pclose(pipe);
    const auto at = output.find("\t" + field);
    if (at == std::string::npos)
        return "<no " + field + " in:\n" + output + ">";
    const auto colon = output.find(": ", at);
    const auto end = output.find('\n', colon);
    return output.substr(colon + 2, end - colon - 2);
}

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

TEST(ShellLink, AnIndependentReaderSeesOurTargetAndWorkingFolder)
{
    TempPrefix temp;
    const ShellLinkData cases[] = {
        {"C:\\Program Files\\Korvel Software\\Trovik\\Trovik.exe",
         "C:\\Program Files\\Korvel Software\\Trovik"},
        {"C:\\Pr\xc3\xb6gramme\\\xc3\xa9t\xc3\xa9\\UnInstall.exe",
         "C:\\Pr\xc3\xb6gramme\\\xc3\xa9t\xc3\xa9"},
    };
    ASSERT_TRUE(fs::is_directory(temp.DriveC() / "users"));
    for (const auto& link : cases) {
        SCOPED_TRACE(link.Target);
        const std::string path = "C:\\users\\Trovik.lnk";
        WriteShellLink(path, link);
        const fs::path host = *HostPath(path);
        EXPECT_EQ(LnkInfoField(host, "Local path"), link.Target);
        EXPECT_EQ(LnkInfoField(host, "Working directory"), link.WorkingDirectory);

        const ShellLinkData back = ReadShellLink("c:\\USERS\\trovik.LNK");
        EXPECT_EQ(back.Target, link.Target);
        EXPECT_EQ(back.WorkingDirectory, link.WorkingDirectory);
    }
}

TEST(ShellLink, WithoutWorkingFolder)
{
    const ShellLinkData back = ParseShellLink(SerializeShellLink({"C:\\x.exe", ""}));
    EXPECT_EQ(back.Target, "C:\\x.exe");
    EXPECT_EQ(back.WorkingDirectory, "");
}

// U+FEFF is a character like any other inside a link: at the start of a path it is no byte order
// mark, and a write and a read keep it.
TEST(ShellLink, ALeadingZeroWidthNoBreakSpaceSurvives)
{
    const std::string feff = "\xEF\xBB\xBF";
    const ShellLinkData link{feff + "C:\\x.exe", feff + "C:\\" + feff};
    const ShellLinkData back = ParseShellLink(SerializeShellLink(link));
    EXPECT_EQ(back.Target, link.Target);
    EXPECT_EQ(back.WorkingDirectory, link.WorkingDirectory);
}

TEST(ShellLink, DamagedFilesRaiseClearErrors)
{
    const std::string good =
        SerializeShellLink({"C:\\Program Files\\Trovik.exe", "C:\\Program Files"});
    constexpr std::size_t kInfo = 0x4C; // where the link information starts
    auto with = [&](std::size_t offset, std::uint32_t v) {
        std::string bytes = good;
        PutU32(bytes, offset, v);
        return bytes;
    };
    std::string notLink = good;
    notLink[5] = 'X';
    std::string noEnd = good.substr(0, kInfo) + good.substr(kInfo, 0x24 + 0x11 + 5);
    PutU32(noEnd, kInfo, std::uint32_t(noEnd.size() - kInfo)); // the path loses its NUL

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 40)},
        {"not a link", notLink},
        {"link information cut", good.substr(0, kInfo + 30)},
        {"working folder cut", good.substr(0, good.size() - 10)},
        {"link information larger than the file", with(kInfo, 0x7FFFFFFF)},
        {"link information too small", with(kInfo, 4)},
        {"header size past the end", with(kInfo + 4, 0x10000)},
        {"local path offset past the end", with(kInfo + 16, 0x10000)},
        {"unicode path offset past the end", with(kInfo + 28, 0xFFFFFFFF)},
        {"path without its end", noEnd},
        {"id list larger than the file", with(20, 0x93) + std::string("\xff\xff", 2)},
        {"no target", with(20, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseShellLink(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Damaged shortcut: ", 0), 0u) << e.what();
        }
    }
}

TEST(ShellLink, FileErrorsNameTheLink)
{
    TempPrefix temp;
    temp.Write("bad.lnk", "garbage");
    const struct {
        const char* path;
        bool write;
    } cases[] = {
        {"C:\\NoSuchFolder\\Trovik.lnk", true},
        {"Q:\\Trovik.lnk", true},
        {"C:\\missing.lnk", false},
        {"C:\\bad.lnk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            if (c.write)
                WriteShellLink(c.path, {"C:\\x.exe", "C:\\"});
            else
                ReadShellLink(c.path);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST(ShellLink, APipeIsAClearErrorNeverAWait)
{
    TempPrefix temp;
    ASSERT_EQ(::mkfifo((temp.DriveC() / "pipe.lnk").c_str(), 0600), 0);
    try {
        ReadShellLink("C:\\pipe.lnk");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("not a plain file"), std::string::npos) << e.what();
    }
}
