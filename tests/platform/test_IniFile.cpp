/*
 * Checks the ini support at two levels. IniDocument works on text alone: Parse keeps the lines,
 * Get looks a value up, Set changes or adds one, and Serialize gives the whole text back with CRLF
 * line ends. TIniFile puts that behind a Windows path, with typed reads that fall back to a
 * default and writes that reach the disk at once, so the tests can inspect the host file while the
 * object still lives. Failures to write, and files that are not plain ones, come back as an Error
 * that names the path.
 */
#include "Errors.h"
#include "IniFile.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace platform;

namespace
{

// Nearly every line is a special case. "[broken" lacks its closing bracket and so opens no
// section, which leaves Model=7 in mobile; Brand appears twice in different case; and [sound]
// comes back later, repeating On and adding Extra.
const char* const kSample = "; settings\r\n"
                            "  stray line before any section\r\n"
                            "Orphan=1\r\n"
                            "[Sound]\r\n"
                            "On = 1\r\n"
                            "Name=\"quoted value\"\r\n"
                            "Single='x'\r\n"
                            "Half=\"open\r\n"
                            "Empty=\r\n"
                            "  Spaced Key  =  spaced value  \r\n"
                            "=no key\r\n"
                            "[ mobile ]\r\n"
                            "Brand=3\r\n"
                            "brand=4\r\n"
                            "[broken\r\n"
                            "Model=7\r\n"
                            "\r\n"
                            "[sound]\r\n"
                            "On=0\r\n"
                            "Extra=2\r\n";

} // namespace

TEST(IniDocument, ReadsAsWindowsProfilesDo)
{
    const IniDocument doc = IniDocument::Parse(kSample);
    // Quotes are removed only as a matching pair, so Half keeps its single opening one. An empty
    // value is found as "", which is different from nullopt for a key that is absent. Orphan
    // stands before any section and cannot be reached even with an empty section name.
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"Sound", "On", "1"},
        {"SOUND", "on", "1"}, // first match wins
        {"Sound", "Name", "quoted value"},
        {"Sound", "Single", "x"},
        {"Sound", "Half", "\"open"},
        {"Sound", "Empty", ""},
        {"sound", "spaced key", "spaced value"},
        {"Sound", "Extra", "2"}, // from the second section of the same name
        {"Mobile", "Brand", "3"},
        {"mobile", "Model", "7"},
        {"Sound", "Missing", std::nullopt},
        {"Nowhere", "On", std::nullopt},
        {"", "Orphan", std::nullopt},
        {"Sound", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(doc.Get(c.section, c.key), c.value);
    }
    // A repeated section is listed once, in its first spelling, and the blanks inside "[ mobile ]"
    // are trimmed.
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Sound", "mobile"}));
}

TEST(IniDocument, WritesInPlaceAndKeepsWhatItDoesNotUnderstand)
{
    IniDocument doc =
        IniDocument::Parse("; keep me\n[image]\nFolder=C:\\Old\n\n[mobile]\njunk\nBrand=1\n\n");
    // The section and key are found regardless of case, and only the value changes: the file keeps
    // its own [image] and Folder.
    doc.Set("IMAGE", "folder", "C:\\New");
    doc.Set("image", "Extra", "x");
    doc.Set("sound", "On", "1");
    // Extra goes in after the section's last entry, ahead of the blank line that parts it from
    // [mobile]. The text already ends in a blank line, so the new [sound] does not get a second
    // one.
    EXPECT_EQ(doc.Serialize(), "; keep me\r\n[image]\r\nFolder=C:\\New\r\nExtra=x\r\n\r\n"
                               "[mobile]\r\njunk\r\nBrand=1\r\n\r\n"
                               "[sound]\r\nOn=1\r\n");

    IniDocument empty;
    empty.Set("mobile", "Model", "2");
    // With nothing before it, the first section is written without a leading blank line.
    EXPECT_EQ(empty.Serialize(), "[mobile]\r\nModel=2\r\n");

    IniDocument bom = IniDocument::Parse("\xEF\xBB\xBF[a]\nk=v\n");
    // The byte order mark must not hide the bracket of the first section, yet it has to be there
    // again when the text is written.
    EXPECT_EQ(bom.Get("a", "k"), "v");
    EXPECT_EQ(bom.Serialize(), "\xEF\xBB\xBF[a]\r\nk=v\r\n");
}

TEST(IniDocument, DamagedTextStillGivesItsValidEntries)
{
    std::string text = "[good]\nA=1\n";
    // The length is given because the text starts with a zero byte, where a string built from the
    // plain literal would stop: 3 bytes, a blank, "binary", a blank and 2 more bytes make 13.
    text += std::string("\0\xff\xfe binary \x01\x02", 13) + "\n";
    // None of these lines opens a section, so B further down still belongs to [good].
    text += "no brackets or equals\n]odd[\n[\n";
    text += "Long=" + std::string(100 * 1024, 'L') + "\n";
    text += "B=2\n[other]\n";
    text += std::string(100 * 1024, 'x') + "\n"; // a long line that is no entry
    text += "C=3";                               // no final line end
    const IniDocument doc = IniDocument::Parse(text);
    EXPECT_EQ(doc.Get("good", "A"), "1");
    EXPECT_EQ(doc.Get("good", "B"), "2");
    EXPECT_EQ(doc.Get("good", "Long")->size(), 100u * 1024);
    EXPECT_EQ(doc.Get("other", "C"), "3");

    IniDocument copy = doc;
    copy.Set("other", "D", "4");
    const std::string written = copy.Serialize();
    // Lines that are no entries have to come through a change byte for byte. The 10 bytes searched
    // for run from the zero byte to the end of "binary".
    EXPECT_NE(written.find(std::string("\0\xff\xfe binary", 10)), std::string::npos);
    EXPECT_NE(written.find(std::string(100 * 1024, 'x')), std::string::npos);
    EXPECT_EQ(IniDocument::Parse(written).Get("other", "D"), "4");
}

TEST(IniFile, ReadsNumbersAndSwitchesAsTheOldPlatformDid)
{
    TempPrefix temp;
    temp.Write("Trovik/trovik.ini",
               "[n]\nfive=5\nhex=0x10\nspaced= 7\nword=abc\nneg=-3\nzero=0\ntwo=2\nempty=\n");
    TIniFile ini("C:\\Trovik\\trovik.ini");
    // A value that is not a number counts as missing, so word and empty give whichever default was
    // passed. Any number other than 0 is true, even -3, and 0x10 is read as hexadecimal, giving
    // 16.
    const struct {
        const char* key;
        int integer;    // ReadInteger(key, -1)
        bool withTrue;  // ReadBool(key, true)
        bool withFalse; // ReadBool(key, false)
    } cases[] = {
        {"five", 5, true, true},   {"hex", 16, true, true},    {"spaced", 7, true, true},
        {"word", -1, true, false}, {"neg", -3, true, true},    {"zero", 0, false, false},
        {"two", 2, true, true},    {"empty", -1, true, false}, {"missing", -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInteger("N", c.key, -1), c.integer);
        EXPECT_EQ(ini.ReadBool("n", c.key, true), c.withTrue);
        EXPECT_EQ(ini.ReadBool("n", c.key, false), c.withFalse);
    }
    EXPECT_EQ(ini.ReadString("n", "missing", "def"), "def");
    // A file that does not exist reads as an empty one: the default comes back and no error is
    // raised.
    EXPECT_EQ(TIniFile("C:\\Trovik\\none.ini").ReadString("n", "five", "def"), "def");
    // The path itself holds doubled backslashes here, which have to count as single ones.
    EXPECT_EQ(TIniFile("C:\\\\Trovik\\\\TROVIK.INI").ReadInteger("n", "five", 0), 5);
}

TEST(IniFile, WritesReplaceTheFileAndKeepItsMode)
{
    TempPrefix temp;
    const fs::path file = temp.Write("Trovik/trovik.ini", "[a]\nold=1\n");
    fs::permissions(file, fs::perms(0640));

    TIniFile ini("C:\\trovik\\TROVIK.ini");
    ini.WriteInteger("mobile", "Brand", 12);
    ini.WriteBool("sound", "On", false);
    ini.WriteString("image", "Folder", "C:\\Pictures\\Holiday");

    // Replacing a file would normally give it a new mode, so the old 0640 has to be carried over.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(*ReadHostText(file),
              "[a]\r\nold=1\r\n\r\n[mobile]\r\nBrand=12\r\n\r\n[sound]\r\nOn=0\r\n\r\n"
              "[image]\r\nFolder=C:\\Pictures\\Holiday\r\n");
    EXPECT_EQ(ini.ReadInteger("MOBILE", "brand", 0), 12);
    EXPECT_FALSE(ini.ReadBool("sound", "on", true));
    // One entry means that no working file was left behind, and that the other spelling TROVIK.ini
    // did not create a second file.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(temp.DriveC() / "Trovik"), fs::directory_iterator()),
        1);
}

// A link at the file's name is read through, but a write replaces the link itself with a plain
// file of the new content: the file it named, perhaps a private file of the user's, stays.
TEST(IniFile, AWriteReplacesALinkAndNeverWritesThroughIt)
{
    TempPrefix temp;
    const fs::path real = temp.Write("Real/notes.txt", "[a]\nold=1\n");
    fs::permissions(real, fs::perms(0600));
    const fs::path link = temp.DriveC() / "Trovik/trovik.ini";
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);

    TIniFile ini("C:\\Trovik\\trovik.ini");
    ini.WriteInteger("mobile", "Brand", 12);

    EXPECT_FALSE(fs::is_symlink(link));
    // The old entry shows that the content was read through the link before the link was replaced.
    EXPECT_EQ(*ReadHostText(link), "[a]\r\nold=1\r\n\r\n[mobile]\r\nBrand=12\r\n");
    EXPECT_EQ(*ReadHostText(real), "[a]\nold=1\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms(0600));
}

TEST(IniFile, WriteFailuresNameTheFile)
{
    TempPrefix temp;
    temp.Write("file.txt");
    temp.Write("Trovik/trovik.ini", "[a]\nk=v\n");
    // The first three cases have nowhere to write: no folder, a file in a folder's place, no such
    // drive. The last two would damage the format, since a line break in a value would start a new
    // line and a key with '=' would be read back as a shorter key.
    const struct {
        const char* file;
        const char* key;
        const char* value;
    } cases[] = {
        {"C:\\NoSuchFolder\\trovik.ini", "k", "v"},
        {"C:\\file.txt\\trovik.ini", "k", "v"},
        {"Q:\\trovik.ini", "k", "v"},
        {"C:\\Trovik\\trovik.ini", "k", "two\r\nlines"},
        {"C:\\Trovik\\trovik.ini", "k=j", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TIniFile ini(c.file);
        try {
            ini.WriteString("a", c.key, c.value);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // The message has to hold the path exactly as the caller gave it, not the host path it
            // was turned into.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(temp.DriveC() / "NoSuchFolder"));
    // Refused writes leave the file untouched, down to its bare LF line ends, which any rewrite
    // would have turned into CRLF.
    EXPECT_EQ(*ReadHostText(temp.DriveC() / "Trovik/trovik.ini"), "[a]\nk=v\n");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(temp.DriveC() / "Trovik"), fs::directory_iterator()),
        1);
}

TEST(IniFile, PythonsConfigParserReadsWhatWeWrite)
{
    TempPrefix temp;
    TIniFile ini("C:\\trovik.ini");
    ini.WriteBool("sound", "On", true);
    ini.WriteInteger("mobile", "Brand", 3);
    ini.WriteInteger("mobile", "Model", -1);
    ini.WriteString("image", "Folder", "C:\\users\\me\\Pictures\\\xc3\xa9t\xc3\xa9");
    // Brand is written a second time to show that the value is replaced where it stands. Python's
    // parser rejects a repeated key or section by default, so an appended copy would make the
    // script fail.
    ini.WriteInteger("mobile", "Brand", 4);

    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None)\n"
                               "c.read(sys.argv[1], encoding='utf-8')\n"
                               "for s in c.sections():\n"
                               "  for k,v in c.items(s): print(f'{s}/{k}={v}')\n";
    const fs::path scriptFile = temp.Root() / "read.py";
    std::ofstream(scriptFile) << script;
    // The shell splits this command at blanks and nothing is quoted, so both paths must be free of
    // blanks and special characters.
    const std::string command =
        "/usr/bin/python3 " + scriptFile.string() + " " + HostPath("C:\\trovik.ini")->string();
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    // The output is read to its end before pclose, which waits for the script; its exit status
    // then shows whether parsing succeeded.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ASSERT_EQ(::pclose(pipe), 0);
    // The parser lower-cases keys but not section names or values, hence on, brand and folder.
    EXPECT_EQ(output, "sound/on=1\n"
                      "mobile/brand=4\n"
                      "mobile/model=-1\n"
                      "image/folder=C:\\users\\me\\Pictures\\\xc3\xa9t\xc3\xa9\n");
}

TEST(IniFile, APipeOrDeviceIsAClearErrorNeverAWait)
{
    TempPrefix temp;
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so either
    // would hang a reader that did not look at the kind of file first. The second is reached
    // through a link, so the check has to apply to what the link names.
    ASSERT_EQ(::mkfifo((temp.DriveC() / "pipe.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", temp.DriveC() / "zero.ini");
    for (const char* file : {"C:\\pipe.ini", "C:\\zero.ini"}) {
        SCOPED_TRACE(file);
        try {
            TIniFile(file).ReadString("sound", "on", "");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(file), std::string::npos) << text;
            EXPECT_NE(text.find("not a plain file"), std::string::npos) << text;
        }
    }
    // The failed read must leave the pipe itself in place.
    EXPECT_TRUE(std::filesystem::is_fifo(temp.DriveC() / "pipe.ini"));
}
