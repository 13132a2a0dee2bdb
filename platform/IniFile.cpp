/*
 * Reads and changes INI settings without disturbing the lines a change does not concern. An
 * IniDocument keeps the text as raw lines, and Classify interprets them afresh on each walk by
 * Get, Set or Sections, so comments, blank lines and damaged lines survive a rewrite. TIniFile
 * holds just the file name and caches nothing: a read loads and parses the file again, and a write
 * loads it, sets one pair and replaces the whole file atomically.
 */
#include "IniFile.h"

#include "Errors.h"
#include "HostFile.h"
#include "WinPath.h"
#include "WinString.h"

namespace platform
{

namespace
{

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// What one line of an INI file holds.
struct IniLine {
    // Other covers blank lines, comments, headers without "]", and lines with no "=" or no name
    // before it.
    enum Kind { Other, Section, Pair } kind = Other;
    std::string name;  // section or key name, trimmed
    std::string value; // for a pair: trimmed, one pair of surrounding quotes removed
};

// A ";" starts a comment only as the first character after trimming: "a=1 ; x" is a pair with the
// value "1 ; x".
IniLine Classify(std::string_view raw)
{
    IniLine line;
    const std::string text = Trim(raw);
    if (text.empty() || text[0] == ';')
        return line;
    if (text[0] == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            return line; // a damaged header is no section
        line.kind = IniLine::Section;
        // Text after the first "]" is ignored. For "[ Main ]" close is 7, so six characters are
        // taken from index 1 and trimmed to "Main".
        line.name = Trim(std::string_view(text).substr(1, close - 1));
        return line;
    }
    // The first "=" splits the line, so "a=b=c" gives the name "a" and the value "b=c".
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return line;
    line.name = Trim(std::string_view(text).substr(0, eq));
    if (line.name.empty())
        return line;
    line.kind = IniLine::Pair;
    line.value = Trim(std::string_view(text).substr(eq + 1));
    // Trimming comes before unquoting, so spaces inside the quotes survive. The size check keeps a
    // lone quote from pairing with itself.
    if (line.value.size() >= 2 && (line.value.front() == '"' || line.value.front() == '\'') &&
        line.value.back() == line.value.front())
        line.value = line.value.substr(1, line.value.size() - 2);
    return line;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

IniDocument IniDocument::Parse(std::string_view text)
{
    IniDocument doc;
    if (text.starts_with(kUtf8Bom)) {
        doc.bom_ = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    for (const std::string_view line : SplitProfileLines(text))
        doc.lines_.emplace_back(line);
    return doc;
}

// Pairs above the first header belong to no section and are never found. A key with nothing after
// "=" gives an empty string, not nullopt.
std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (const auto& raw : lines_) {
        const IniLine line = Classify(raw);
        if (line.kind == IniLine::Section)
            inSection = SameText(line.name, section);
        else if (inSection && line.kind == IniLine::Pair && SameText(line.name, key))
            return line.value;
    }
    return std::nullopt;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // The first pair of that name in any section of that name is replaced, as Get finds it;
    // a new pair goes after the last entry of the first such section.
    int matchingSections = 0;
    int current = 0; // which matching section the walk is in; 0 for none
    std::optional<std::size_t> insertAt;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const IniLine line = Classify(lines_[i]);
        if (line.kind == IniLine::Section) {
            current = SameText(line.name, section) ? ++matchingSections : 0;
            // The header sets the insertion point even when its section has no entries; later
            // sections of the same name leave it alone.
            if (current == 1)
                insertAt = i + 1;
            continue;
        }
        if (current == 0)
            continue;
        // The key keeps the spelling it has in the file; indentation, spaces around "=" and old
        // quotes go.
        if (line.kind == IniLine::Pair && SameText(line.name, key)) {
            // Appending in place: GCC 12 at -O3 warns falsely (-Wrestrict) on a + b + c here.
            std::string pair = line.name;
            pair.append("=").append(value);
            lines_[i] = std::move(pair);
            return;
        }
        // Comments count as entries here but blank lines do not: with "[A]", "x=1", "", "[B]" the
        // point is 2, so a new pair lands before the blank line.
        if (current == 1 && !Trim(lines_[i]).empty())
            insertAt = i + 1;
    }
    std::string pair(key);
    pair.append("=").append(value);
    if (insertAt) {
        lines_.insert(lines_.begin() + std::ptrdiff_t(*insertAt), pair);
        return;
    }
    // A new section is set off by one blank line, unless the document is empty or already ends in
    // one.
    if (!lines_.empty() && !Trim(lines_.back()).empty())
        lines_.emplace_back();
    std::string header = "[";
    header.append(section).append("]");
    lines_.push_back(std::move(header));
    lines_.push_back(pair);
}

// Names come in file order, each in the spelling of its first header.
std::vector<std::string> IniDocument::Sections() const
{
    std::vector<std::string> names;
    for (const auto& raw : lines_) {
        const IniLine line = Classify(raw);
        if (line.kind != IniLine::Section)
            continue;
        bool known = false;
        for (const auto& name : names)
            known = known || SameText(name, line.name);
        if (!known)
            names.push_back(line.name);
    }
    return names;
}

std::string IniDocument::Serialize() const
{
    std::string out = bom_ ? std::string(kUtf8Bom) : std::string();
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

// A file that is missing or cannot be read gives an empty document, so readers fall back to their
// defaults.
IniDocument TIniFile::Load() const
{
    const auto host = HostPath(fileName_);
    if (!host)
        return {};
    const HostFileText file = ReadPlainHostFile(*host);
    if (file.status == HostRead::NotPlainFile) {
        // A FIFO or device would block or never end; it holds no settings.
        std::string message = "Cannot read the settings file \"" + fileName_ + "\": ";
        message += HostReadReason(file);
        throw Error(message);
    }
    return file.status == HostRead::Ok ? IniDocument::Parse(file.text) : IniDocument();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const
{
    const auto value = Load().Get(section, key);
    return value ? *value : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    // A missing key arrives as empty text, which is no number and so yields def.
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // All checks come before the file is touched. A key "a=b" would read back as key "a", and a
    // section "x]y" as "x".
    const std::string what = "Cannot write the settings file \"" + fileName_ + "\"";
    // A line break would split the entry and change what the file says.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        Trim(section).empty() || Trim(key).empty() || key.find('=') != std::string_view::npos ||
        section.find(']') != std::string_view::npos)
        throw Error(what + ": the section, key or value cannot be stored in an INI file");
    const auto host = HostPath(fileName_);
    if (!host)
        throw Error(what + ": no such drive or folder");

    IniDocument doc = Load();
    doc.Set(section, key, value);
    // Load stays outside the try because its own error already names the file.
    try {
        WriteHostFileAtomically(*host, doc.Serialize());
    } catch (const Error& e) {
        throw Error(what + ": " + e.what());
    }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

} // namespace platform
