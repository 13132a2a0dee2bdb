#include "Errors.h"
#include "HostFile.h"
#include "Registry.h"
#include "TempPrefix.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

const RootKey CU = RootKey::CurrentUser, LM = RootKey::LocalMachine, CR = RootKey::ClassesRoot;

// Turns the write-failure seam on for one scope.
struct FailingWrites {
    FailingWrites() { SetRegistryWriteFailureForTests(true); }
    ~FailingWrites() { SetRegistryWriteFailureForTests(false); }
};

// "w<writer>_<i>", built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a + b + c.
std::string RaceValueName(int writer, int i)
{
    std::string name = "w";
    name.append(std::to_string(writer)).append("_").append(std::to_string(i));
    return name;
}

} // namespace

TEST(RegistryStore, ParsesTheRegeditTextForm)
{
    const RegistryStore store =
        RegistryStore::Parse("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CLASSES_ROOT\\.jpg]\r\n"
                             "@=\"jpegfile\"\r\n\r\n"
                             "[HKEY_CLASSES_ROOT\\jpegfile\\shell\\SendToMobile\\Command]\r\n"
                             "@=\"\\\"C:\\\\Program Files\\\\Trovik.exe\\\" \\\"%1\\\"\"\r\n"
                             "[HKLM\\SOFTWARE\\Korvel Software\\Trovik]\n"
                             "\"FtpPort\" = \"21\"\n"
                             "\"Count\"=dword:00000010\n"
                             "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
                             "\"Wrapped\"=hex(2):63,00,\\\n"
                             "  64,00,00,00\n");
    EXPECT_EQ(store.Value(CR, ".JPG", ""), "jpegfile");
    EXPECT_EQ(store.Value(CR, "JpegFile\\Shell\\sendtomobile\\command", ""),
              "\"C:\\Program Files\\Trovik.exe\" \"%1\"");
    EXPECT_EQ(store.SubKeys(CR, "jpegfile\\shell"), std::vector<std::string>{"SendToMobile"});
    EXPECT_EQ(store.Value(LM, "software\\korvel software\\trovik", "ftpport"), "21");
    EXPECT_EQ(store.Value(LM, "SOFTWARE\\Korvel Software\\Trovik", "Count"), std::nullopt);
    EXPECT_EQ(store.Value(LM, "SOFTWARE\\Korvel Software\\Trovik", "Lines"), "a\nb");
    EXPECT_EQ(store.Value(LM, "SOFTWARE\\Korvel Software\\Trovik", "Wrapped"), "cd");
    EXPECT_TRUE(store.KeyExists(CU, ""));
    EXPECT_FALSE(store.KeyExists(CU, "Software"));
}

TEST(RegistryStore, RoundTripKeepsNamesCaseEscapesAndOtherTypes)
{
    RegistryStore store;
    EXPECT_TRUE(store.CreateKey(CU, "Software\\Korvel Software\\Trovik"));
    EXPECT_TRUE(store.CreateKey(CU, "\\SOFTWARE\\korvel software\\Trovik\\Empty\\"));
    EXPECT_FALSE(store.SetValue(CU, "Software\\Missing", "x", "y"));
    EXPECT_TRUE(store.SetValue(CU, "software\\KORVEL SOFTWARE\\trovik", "", "default"));
    EXPECT_TRUE(store.SetValue(CU, "Software\\Korvel Software\\Trovik", "Path", "C:\\a \"b\"\\"));
    EXPECT_TRUE(store.SetValue(CU, "Software\\Korvel Software\\Trovik", "PATH", "C:\\c"));
    EXPECT_TRUE(store.SetValue(CU, "Software\\Korvel Software\\Trovik", "Two", "line\r\nbreak"));
    EXPECT_TRUE(
        store.SetValue(CU, "Software\\Korvel Software\\Trovik", "Name", "\xc3\xa9t\xc3\xa9"));
    EXPECT_FALSE(store.SetValue(CU, "Software\\Korvel Software\\Trovik", "bad\nname", "x"));
    EXPECT_FALSE(store.CreateKey(CU, "Software\\bad\nkey"));
    EXPECT_FALSE(store.CreateKey(CU, "Software\\" + std::string(256, 'k')));

    const std::string text =
        store.Serialize() + "[HKEY_LOCAL_MACHINE\\Other]\r\n\"Count\"=dword:00000010\r\n\r\n";
    const RegistryStore again = RegistryStore::Parse(text);
    EXPECT_EQ(again.Serialize(), text);
    EXPECT_EQ(again.SubKeys(CU, "Software"), std::vector<std::string>{"Korvel Software"});
    EXPECT_EQ(again.SubKeys(CU, "Software\\Korvel Software\\Trovik"),
              std::vector<std::string>{"Empty"});
    EXPECT_EQ(again.Value(CU, "Software\\Korvel Software\\Trovik", ""), "default");
    EXPECT_EQ(again.Value(CU, "Software\\Korvel Software\\Trovik", "path"), "C:\\c");
    EXPECT_EQ(again.Value(CU, "Software\\Korvel Software\\Trovik", "two"), "line\r\nbreak");
    EXPECT_EQ(again.Value(CU, "Software\\Korvel Software\\Trovik", "Name"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(again.ValueNames(CU, "Software\\Korvel Software\\Trovik"),
              (std::vector<std::string>{"", "Name", "Path", "Two"}));
    EXPECT_EQ(again.ValueNames(LM, "Other"), std::vector<std::string>{"Count"});

    RegistryStore copy = again;
    EXPECT_TRUE(copy.DeleteKey(CU, "software\\korvel software"));
    EXPECT_FALSE(copy.KeyExists(CU, "Software\\Korvel Software\\Trovik"));
    EXPECT_TRUE(again.KeyExists(CU, "Software\\Korvel Software\\Trovik"));
}

TEST(RegistryStore, DamagedTextGivesItsValidParts)
{
    std::string text = "garbage before the header\n";
    text += std::string("\0\xff\x01\x02", 4) + "\n";
    text += "[HKEY_CURRENT_USER\\Good]\n\"A\"=\"1\"\n";
    text += "\"unterminated=\"x\n\"B\"=\"unterminated\n\"C\"\n\"D\"=\n@@=\"x\"\n";
    text += "[HKEY_NOWHERE\\Lost]\n\"E\"=\"5\"\n";
    text += "[HKEY_CURRENT_USER\\Broken\n\"F\"=\"6\"\n";
    text += "[-HKEY_CURRENT_USER\\Good]\n\"G\"=\"7\"\n";
    text += "[HKEY_CURRENT_USER\\Good]\n\"A\"=\"second\"\n\"H\"=hex(1):zz,00\n\"I\"=\"8"; // cut off
    text += std::string(100 * 1024, '"') + "\n";
    const RegistryStore store = RegistryStore::Parse(text);
    EXPECT_EQ(store.Value(CU, "Good", "A"), "1");
    EXPECT_FALSE(store.KeyExists(CU, "Broken"));
    EXPECT_FALSE(store.KeyExists(CU, "Lost"));
    EXPECT_EQ(store.ValueNames(CU, "Good"), (std::vector<std::string>{"A", "H", "I"}));
    EXPECT_NO_THROW(RegistryStore::Parse(std::string(4096, '\\')));
    EXPECT_NO_THROW(RegistryStore::Parse("[HKEY_CURRENT_USER\\x]\n\"v\"=hex(1):\\\n"));
}

TEST(Registry, SeededShellFoldersAnswerTheOldSpelling)
{
    TempPrefix temp;
    const std::string user = "C:\\users\\" + UserName() + "\\";
    const char* key = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
    TRegistry reg(CU);
    ASSERT_TRUE(reg.OpenKey(key, true));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"Shell Folders"});
    ASSERT_TRUE(reg.OpenKey(std::string(key) + "\\Shell Folders", false));
    EXPECT_EQ(reg.ReadString("Desktop"), user + "Desktop");
    EXPECT_EQ(reg.ReadString("programs"), user + "Start Menu\\Programs");
    EXPECT_EQ(ReadRegistryString(CU, std::string(key) + "\\Shell Folders", "My Pictures"),
              user + "Pictures");
    EXPECT_EQ(ReadRegistryString(CU, "Software\\Missing", "My Pictures", "none"), "none");
}

TEST(Registry, KeysAndValuesPersist)
{
    TempPrefix temp;
    {
        TRegistry reg(LM);
        EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Korvel Software\\Trovik", false));
        EXPECT_FALSE(reg.HasCurrentKey());
        EXPECT_FALSE(reg.ValueExists("FtpHost"));
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Korvel Software\\Trovik", true));
        EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\Korvel Software\\Trovik");
        reg.WriteString("FtpHost", "127.0.0.1");
        reg.WriteString("", "default");
        EXPECT_TRUE(reg.ValueExists("ftphost"));
        EXPECT_FALSE(reg.ValueExists("FtpUser"));
        EXPECT_EQ(reg.ReadString("FtpUser"), "");
        reg.CloseKey();
        EXPECT_THROW(reg.WriteString("x", "y"), Error);
    }
    TRegistry other(LM);
    EXPECT_TRUE(other.KeyExists("software\\korvel software"));
    EXPECT_FALSE(TRegistry(CU).KeyExists("SOFTWARE\\Korvel Software"));
    ASSERT_TRUE(other.OpenKeyReadOnly("Software\\KORVEL SOFTWARE"));
    EXPECT_EQ(other.GetKeyNames(), std::vector<std::string>{"Trovik"});
    EXPECT_EQ(ReadRegistryString(LM, "SOFTWARE\\Korvel Software\\Trovik", "FTPHOST"), "127.0.0.1");
    EXPECT_EQ(ReadRegistryString(LM, "SOFTWARE\\Korvel Software\\Trovik", ""), "default");

    const auto text = ReadHostFile(PrefixFolder() / "registry.reg");
    EXPECT_NE(text->find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvel Software\\Trovik]\r\n"),
              std::string::npos);
    EXPECT_NE(text->find("\"FtpHost\"=\"127.0.0.1\""), std::string::npos);
}

TEST(Registry, WriteFailureSeamRaisesAndChangesNothing)
{
    TempPrefix temp;
    TRegistry reg(CR);
    ASSERT_TRUE(reg.OpenKey(".bmp", true));
    const auto before = ReadHostFile(PrefixFolder() / "registry.reg");
    {
        FailingWrites failing;
        try {
            reg.WriteString("", "Paint.Picture");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Failed to set data", 0), 0u) << e.what();
        }
        EXPECT_THROW(reg.OpenKey("Paint.Picture\\shell\\SendToMobile", true), Error);
        EXPECT_TRUE(reg.OpenKey(".BMP", true)); // opening an existing key writes nothing
    }
    EXPECT_EQ(ReadHostFile(PrefixFolder() / "registry.reg"), before);
    reg.WriteString("", "Paint.Picture");
    EXPECT_EQ(ReadRegistryString(CR, ".bmp", ""), "Paint.Picture");
}

TEST(Registry, RealWriteFailureRaises)
{
    TempPrefix temp;
    PrefixFolder();
    // A folder where the registry file should be cannot be replaced.
    fs::remove(PrefixFolder() / "registry.reg");
    fs::create_directories(PrefixFolder() / "registry.reg");
    TRegistry reg(CU);
    EXPECT_THROW(reg.OpenKey("Software\\New", true), Error);
    EXPECT_FALSE(reg.KeyExists("Software\\New"));
}

TEST(Registry, DamagedFileIsReadAsFarAsItGoes)
{
    TempPrefix temp;
    PrefixFolder();
    std::ofstream(PrefixFolder() / "registry.reg", std::ios::binary)
        << "Windows Registry Editor Version "
           "5.00\n\n[HKEY_CURRENT_USER\\Software\\Good]\n\"A\"=\"1\"\n"
        << std::string("\0\xff[HKEY_\n\"B\"=\"", 13) << std::string(5000, '\\')
        << "\n\"B2\"=hex:01,\\"; // a continuation that never comes
    EXPECT_EQ(ReadRegistryString(CU, "Software\\Good", "A"), "1");
    TRegistry reg(CU);
    ASSERT_TRUE(reg.OpenKey("Software\\Good", true));
    reg.WriteString("C", "3");
    EXPECT_EQ(ReadRegistryString(CU, "Software\\Good", "A"), "1");
    EXPECT_EQ(ReadRegistryString(CU, "Software\\Good", "C"), "3");
}

TEST(Registry, TwoProgramsWritingAtOnceLoseNothing)
{
    TempPrefix temp;
    PrefixFolder();
    constexpr int kValues = 200;
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                TRegistry reg(CU);
                reg.OpenKey("Software\\Race", true);
                for (int i = 0; i < kValues; ++i)
                    reg.WriteString(RaceValueName(writer, i), std::to_string(i * 7));
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto text = ReadHostFile(PrefixFolder() / "registry.reg");
    const RegistryStore store = RegistryStore::Parse(*text);
    EXPECT_EQ(store.ValueNames(CU, "Software\\Race").size(), 2u * kValues);
    for (int writer = 0; writer < 2; ++writer)
        for (int i = 0; i < kValues; ++i)
            EXPECT_EQ(store.Value(CU, "Software\\Race", RaceValueName(writer, i)),
                      std::to_string(i * 7));
    // The seeded values are still there.
    EXPECT_TRUE(store.Value(
        CU, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Desktop"));
}

namespace
{

// Another program's registry file, with everything the registry does not use itself.
const std::string kForeignText = "Windows Registry Editor Version 5.00\r\n"
                                 "\r\n"
                                 "; made by hand, keep this comment\r\n"
                                 "[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n"
                                 "\"Kept\"=\"as it is\"\r\n"
                                 "\r\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvel Software\\Trovik]\r\n"
                                 "\"FtpHost\"=\"old.example\"\r\n"
                                 "\"Big\"=qword:0000000100000000\r\n"
                                 "\"Path\"=hex(2):25,00,50,00,41,00,\\\r\n"
                                 "  54,00,48,00,25,00,00,00\r\n"
                                 "this line means nothing\r\n"
                                 "\"Count\"   =   dword:00000002\n"
                                 "\"FtpHost\"=\"a second one, never read\"\r\n"
                                 "; a comment inside a key\r\n"
                                 "\r\n"
                                 "[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Deep\\Er]\r\n"
                                 "\"x\"=\"1\""; // no line end at the end of the file

} // namespace

TEST(RegistryStore, KeepsWhatItDoesNotUnderstandByteForByte)
{
    RegistryStore store = RegistryStore::Parse(kForeignText);
    EXPECT_EQ(store.Serialize(), kForeignText);

    const std::string trovik = "SOFTWARE\\Korvel Software\\Trovik";
    EXPECT_EQ(store.Value(LM, trovik, "Path"), "%PATH%"); // readable, and written back as it was
    EXPECT_EQ(store.Value(LM, trovik, "Big"), std::nullopt);
    ASSERT_TRUE(store.SetValue(LM, trovik, "FtpHost", "127.0.0.1"));
    ASSERT_TRUE(store.SetValue(LM, trovik, "FtpUser", "me"));
    ASSERT_TRUE(store.SetValue(CU, "Software\\Deep", "y", "2")); // implied by a deeper key
    ASSERT_TRUE(store.CreateKey(CR, ".bmp"));
    ASSERT_TRUE(store.SetValue(CR, ".bmp", "", "Paint.Picture"));

    const std::string expected = "Windows Registry Editor Version 5.00\r\n"
                                 "\r\n"
                                 "; made by hand, keep this comment\r\n"
                                 "[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n"
                                 "\"Kept\"=\"as it is\"\r\n"
                                 "\r\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvel Software\\Trovik]\r\n"
                                 "\"FtpHost\"=\"127.0.0.1\"\r\n"
                                 "\"Big\"=qword:0000000100000000\r\n"
                                 "\"Path\"=hex(2):25,00,50,00,41,00,\\\r\n"
                                 "  54,00,48,00,25,00,00,00\r\n"
                                 "this line means nothing\r\n"
                                 "\"Count\"   =   dword:00000002\n"
                                 "\"FtpUser\"=\"me\"\r\n"
                                 "\"FtpHost\"=\"a second one, never read\"\r\n"
                                 "; a comment inside a key\r\n"
                                 "\r\n"
                                 "[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Deep\\Er]\r\n"
                                 "\"x\"=\"1\"\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Deep]\r\n"
                                 "\"y\"=\"2\"\r\n"
                                 "\r\n"
                                 "[HKEY_CLASSES_ROOT\\.bmp]\r\n"
                                 "@=\"Paint.Picture\"\r\n"
                                 "\r\n";
    const std::string written = store.Serialize();
    EXPECT_EQ(written, expected);
    // Read back, it says what was written, and a copy writes the same.
    const RegistryStore again = RegistryStore::Parse(written);
    EXPECT_EQ(again.Value(LM, trovik, "FtpHost"), "127.0.0.1");
    EXPECT_EQ(again.Value(LM, trovik, "FtpUser"), "me");
    EXPECT_EQ(again.Value(CU, "Software\\Deep", "y"), "2");
    EXPECT_EQ(again.Value(CU, "Software\\Deep\\Er", "x"), "1");
    EXPECT_EQ(RegistryStore(store).Serialize(), expected);
}

TEST(RegistryStore, AContinuationBackslashAtTheEndOfTheFileTakesNoLineWrittenAfterIt)
{
    // Only a line's last backslash continues it; the one before is data. At the end of the
    // file nothing follows, and what a write adds after it must stay lines of their own.
    for (const std::string last : {"\"a\"=hex(1):dword:0HCL_MACHINE\\\\\n", "\"a\"=hex:01,02,\\",
                                   "\"a\"=hex:01,\\\r\n  02,\\\\\\\r\n"}) {
        SCOPED_TRACE(last);
        const std::string text = "[HKEY_LOCAL_MACHINE\\S\x8a]\n\"b\"=\"kept\"\n" + last;
        RegistryStore store = RegistryStore::Parse(text);
        EXPECT_EQ(store.Serialize(), std::string(kRegistryHeader) + "\r\n\r\n" + text);
        ASSERT_TRUE(store.CreateKey(CR, ".bmp\\Shell\\SendToMobile"));
        ASSERT_TRUE(store.SetValue(CR, ".bmp\\Shell\\SendToMobile", "", "&Send To Mobile"));
        ASSERT_TRUE(store.SetValue(LM, "S\x8a", "c", "new"));
        const RegistryStore again = RegistryStore::Parse(store.Serialize());
        EXPECT_EQ(again.Value(CR, ".bmp\\Shell\\SendToMobile", ""), "&Send To Mobile");
        EXPECT_EQ(again.Value(LM, "S\x8a", "b"), "kept");
        EXPECT_EQ(again.Value(LM, "S\x8a", "c"), "new");
        EXPECT_EQ(again.ValueNames(LM, "S\x8a"), store.ValueNames(LM, "S\x8a"));
    }
}

TEST(RegistryStore, ADeletedKeyLosesItsLinesAndAKeyMadeAgainStartsEmpty)
{
    RegistryStore store = RegistryStore::Parse(kForeignText);
    const std::string trovik = "SOFTWARE\\Korvel Software\\Trovik";
    ASSERT_TRUE(store.DeleteKey(CU, "Software\\Deep"));
    ASSERT_TRUE(store.DeleteKey(LM, trovik));
    ASSERT_TRUE(store.CreateKey(LM, trovik));
    ASSERT_TRUE(store.SetValue(LM, trovik, "FtpPort", "21"));
    const std::string written = store.Serialize();
    EXPECT_EQ(written, "Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "; made by hand, keep this comment\r\n"
                       "[HKEY_USERS\\S-1-5-21\\Software\\Other]\r\n"
                       "\"Kept\"=\"as it is\"\r\n"
                       "\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvel Software\\Trovik]\r\n"
                       "this line means nothing\r\n"
                       "\"FtpPort\"=\"21\"\r\n"
                       "\"FtpHost\"=\"a second one, never read\"\r\n"
                       "; a comment inside a key\r\n"
                       "\r\n"
                       "[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
                       "\r\n");
    EXPECT_EQ(RegistryStore::Parse(written).ValueNames(LM, trovik),
              (std::vector<std::string>{"FtpHost", "FtpPort"}));
}

TEST(Registry, AWriteOfOursKeepsAnotherProgramsContent)
{
    TempPrefix temp;
    PrefixFolder();
    const fs::path file = PrefixFolder() / "registry.reg";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kForeignText;

    TRegistry reg(LM);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Korvel Software\\Trovik", true));
    reg.WriteString("FtpHost", "127.0.0.1");
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Korvel Software\\Trovik\\New", true));

    const std::string text = *ReadHostFile(file);
    // Everything up to the changed value, and everything after it, is as it was.
    const std::string before = kForeignText.substr(0, kForeignText.find("\"FtpHost\"=\"old"));
    EXPECT_EQ(text.substr(0, before.size()), before);
    const std::string rest = kForeignText.substr(kForeignText.find("\"Big\""));
    EXPECT_EQ(text.substr(before.size() + std::string("\"FtpHost\"=\"127.0.0.1\"\r\n").size(),
                          rest.size()),
              rest);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvel Software\\Trovik\\New]"),
              std::string::npos);
}

TEST(Registry, ARegistryFileThatCannotBeTrustedIsAnError)
{
    TempPrefix temp;
    PrefixFolder();
    const fs::path file = PrefixFolder() / "registry.reg";
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    try {
        ReadRegistryString(CU, "Software", "x");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("not a plain file"), std::string::npos) << e.what();
    }
    TRegistry reg(CU);
    EXPECT_THROW(reg.OpenKey("Software\\New", true), Error);
    EXPECT_TRUE(fs::is_fifo(file)); // not replaced by an empty registry

    fs::remove(file);
    std::ofstream(file) << kRegistryHeader << "\r\n";
    fs::permissions(file, fs::perms(0666));
    EXPECT_THROW(ReadRegistryString(CU, "Software", "x"), Error);
}

// A text edited by hand may begin with a byte order mark, with or without the header, in either
// line end. A write of ours keeps the mark in front, adds a header only where there was none,
// and keeps every line it did not change; every value stays readable.
TEST(RegistryStore, AByteOrderMarkedTextKeepsItsLinesAndValues)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        bool header;
        std::string end;
    };
    for (const Case& c :
         {Case{"header, CRLF", true, "\r\n"}, Case{"header, LF", true, "\n"},
          Case{"no header, CRLF", false, "\r\n"}, Case{"no header, LF", false, "\n"}}) {
        SCOPED_TRACE(c.name);
        const std::string e = c.end;
        const std::string header = std::string(kRegistryHeader) + e + e;
        const std::string added = std::string(kRegistryHeader) + "\r\n\r\n"; // a write's own
        const std::string body = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvel Software\\Trovik]" + e +
                                 "\"MakerPageAddress\"=\"http://maker.example/\"" + e +
                                 "\"FtpHost\"=\"ftp.example\"" + e + "; kept" + e +
                                 "[HKEY_CURRENT_USER\\Software\\Other]" + e + "\"A\"=\"1\"" + e;
        const std::string text = mark + (c.header ? header : "") + body;

        RegistryStore store = RegistryStore::Parse(text);
        const std::string trovik = "SOFTWARE\\Korvel Software\\Trovik";
        EXPECT_EQ(store.Value(LM, trovik, "FtpHost"), "ftp.example");
        const std::string front = mark + (c.header ? header : added);
        EXPECT_EQ(store.Serialize(), front + body); // unchanged: at most a header added
        ASSERT_TRUE(store.SetValue(LM, trovik, "PushProductId", "78"));

        const std::string written = store.Serialize();
        EXPECT_EQ(written, front + body.substr(0, body.find("; kept")) +
                               "\"PushProductId\"=\"78\"\r\n" + body.substr(body.find("; kept")));
        const RegistryStore again = RegistryStore::Parse(written);
        EXPECT_EQ(again.Value(LM, trovik, "MakerPageAddress"), "http://maker.example/");
        EXPECT_EQ(again.Value(LM, trovik, "FtpHost"), "ftp.example");
        EXPECT_EQ(again.Value(LM, trovik, "PushProductId"), "78");
        EXPECT_EQ(again.Value(CU, "Software\\Other", "A"), "1");
        EXPECT_EQ(again.Serialize(), written); // a second write changes nothing more
    }
}
