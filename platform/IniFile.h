#pragma once
// INI files with Windows profile semantics.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// The parsed text of an INI file. Section and key names are case-insensitive, lines are
// trimmed, one pair of surrounding quotes is removed from a value, the first match wins, and
// lines it does not understand are kept as they are when the text is written back.
class IniDocument
{
public:
    static IniDocument Parse(std::string_view text);
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    std::vector<std::string> Sections() const;
    std::string Serialize() const; // CR LF line ends

private:
    std::vector<std::string> lines_;
    bool bom_ = false; // the text began with a UTF-8 byte-order mark, kept on write
};

// An INI file on a Windows path. Reads see the file as it is now; every write rewrites the
// file at once, atomically, and raises platform::Error naming the file when it cannot.
class TIniFile
{
public:
    explicit TIniFile(std::string fileName);
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const; // dec or 0x
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;  // int != 0

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value); // "1" / "0"

private:
    IniDocument Load() const;
    std::string fileName_;
};

} // namespace platform
