#include "RegistryStore.h"

#include "Errors.h"
#include "HostFile.h"
#include "WinString.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <set>

namespace platform
{

// One key: its subkeys and values, both found by upper-cased name and keeping the case they
// were made with.
struct RegistryStore::Key {
    struct Entry {
        std::string name;
        std::string data;     // the text of a string value, else the typed value as written
        bool isString = true; // false for values of other types, kept but not read
        std::optional<std::size_t> line; // the source line it was read from
        bool changed = false;            // set since it was read: its line is written anew
    };
    std::string name;
    bool wantsSection = false; // read from a section of its own, or made by CreateKey
    std::map<std::string, std::shared_ptr<Key>> children;
    std::map<std::string, Entry> values;

    std::shared_ptr<Key> Clone() const
    {
        auto copy = std::make_shared<Key>(*this);
        for (auto& [id, child] : copy->children)
            child = child->Clone();
        return copy;
    }
};

// The text that Parse was given, one record per line (a hexadecimal value with its
// continuation lines is one record), each with the bytes it was read from.
struct RegistryStore::Source {
    enum class Kind {
        Other,   // header, comment, blank, unreadable line, or a line of a foreign section
        Foreign, // a section header of a root or form the registry does not use
        Section, // the header of a key of ours
        Value,   // a value of the key of the section it stands in
    };
    struct Line {
        std::string text; // as read, line ends included
        Kind kind = Kind::Other;
        RootKey root = RootKey::CurrentUser; // Section
        std::string path;                    // Section: the key below its root
        std::string id;                      // Value: the upper-cased value name
    };
    std::vector<Line> lines;
    bool hasHeader = false;
    bool marked = false; // the text began with a UTF-8 byte order mark, kept out of lines[0]
};

namespace
{

using Key = RegistryStore::Key;

constexpr const char* kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                      "HKEY_CLASSES_ROOT"};
constexpr const char* kRootShortNames[] = {"HKCU", "HKLM", "HKCR"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; // UTF-8
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512; // as Windows allows; keeps the key walks shallow

std::optional<RootKey> RootByName(std::string_view name)
{
    for (int i = 0; i < 3; ++i)
        if (SameText(name, kRootNames[i]) || SameText(name, kRootShortNames[i]))
            return RootKey(i);
    return std::nullopt;
}

// The components of a key path; nullopt when one of them cannot be a key name.
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        auto next = path.find('\\', pos);
        if (next == std::string_view::npos)
            next = path.size();
        const auto part = path.substr(pos, next - pos);
        if (part.size() > kMaxKeyNameLength ||
            part.find_first_of("\r\n") != std::string_view::npos ||
            part.find('\0') != std::string_view::npos)
            return std::nullopt;
        if (!part.empty())
            parts.emplace_back(part);
        if (parts.size() > kMaxKeyDepth)
            return std::nullopt;
        pos = next + 1;
    }
    return parts;
}

Key* Find(const std::shared_ptr<Key>& root, std::string_view path)
{
    const auto parts = SplitKeyPath(path);
    if (!root || !parts)
        return nullptr;
    Key* key = root.get();
    for (const auto& part : *parts) {
        const auto it = key->children.find(UpperCase(part));
        if (it == key->children.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

Key* Ensure(Key* root, std::string_view path)
{
    const auto parts = SplitKeyPath(path);
    if (!parts)
        return nullptr;
    Key* key = root;
    for (const auto& part : *parts) {
        auto& child = key->children[UpperCase(part)];
        if (!child) {
            child = std::make_shared<Key>();
            child->name = part;
        }
        key = child.get();
    }
    return key;
}

// ---- The text form ----

std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Reads a quoted string at text[pos] (which is '"'); moves pos past the closing quote.
std::optional<std::string> Unquote(std::string_view text, std::size_t& pos)
{
    std::string out;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            pos = i + 1;
            return out;
        }
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\\' || next == '"') {
                out += next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return std::nullopt; // no closing quote
}

// A string that a quoted value cannot hold goes out as hex(1): UTF-16LE, as regedit writes it.
std::string HexString(std::string_view value)
{
    const QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
    std::string out = "hex(1):";
    char byte[4];
    auto add = [&](unsigned v) {
        std::snprintf(byte, sizeof byte, "%02x", v & 0xFF);
        if (out.back() != ':')
            out += ',';
        out += byte;
    };
    for (QChar c : text) {
        add(c.unicode());
        add(c.unicode() >> 8);
    }
    add(0);
    add(0);
    return out;
}

std::optional<std::string> FromHexString(std::string_view data)
{
    const auto colon = data.find(':');
    std::u16string units;
    int low = -1;
    std::size_t i = colon + 1;
    while (i < data.size()) {
        while (i < data.size() &&
               (data[i] == ',' || data[i] == ' ' || data[i] == '\\' || data[i] == '\t'))
            ++i;
        if (i + 2 > data.size())
            break;
        unsigned v = 0;
        if (std::sscanf(std::string(data.substr(i, 2)).c_str(), "%2x", &v) != 1)
            return std::nullopt;
        i += 2;
        if (low < 0) {
            low = int(v);
        } else {
            units.push_back(char16_t(low | (int(v) << 8)));
            low = -1;
        }
    }
    while (!units.empty() && units.back() == 0)
        units.pop_back();
    return QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
}

bool NeedsHex(std::string_view value)
{
    return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The physical lines of a text, each with its line end.
std::vector<std::string_view> PhysicalLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

// A line without its line end.
std::string_view Content(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// "dword:", "qword:", "hex:", "hex(2):" and the like: a type the text form names.
bool IsTypedData(std::string_view data)
{
    std::size_t i = 0;
    while (i < data.size() && data[i] >= 'a' && data[i] <= 'z')
        ++i;
    if (i == 0)
        return false;
    if (i < data.size() && data[i] == '(') {
        const auto close = data.find(')', i);
        if (close == std::string_view::npos || close == i + 1)
            return false;
        i = close + 1;
    }
    return i < data.size() && data[i] == ':';
}

// Ends the text written so far with a line end before new lines follow. A last line that
// ends in a backslash (hexadecimal data whose continuation never came) would take the next
// line as its continuation, so a blank line ends it first.
void EnsureLineEnd(std::string& out)
{
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    const std::string_view last = Content(out);
    if (!last.empty() && last.back() == '\\')
        out += "\r\n";
}

std::string EntryLine(const Key::Entry& entry)
{
    std::string out = entry.name.empty() ? std::string("@") : Quote(entry.name);
    out += "=";
    if (!entry.isString)
        out += entry.data;
    else
        out += NeedsHex(entry.data) ? HexString(entry.data) : Quote(entry.data);
    out += "\r\n";
    return out;
}

} // namespace

// ---- RegistryStore ----

bool IsValidKeyPath(std::string_view path)
{
    return SplitKeyPath(path).has_value();
}

RegistryStore::RegistryStore() = default;
RegistryStore::~RegistryStore() = default;
RegistryStore::RegistryStore(RegistryStore&&) noexcept = default;
RegistryStore& RegistryStore::operator=(RegistryStore&&) noexcept = default;

RegistryStore::RegistryStore(const RegistryStore& other) : source_(other.source_)
{
    for (int i = 0; i < 3; ++i)
        if (other.roots_[i])
            roots_[i] = other.roots_[i]->Clone();
}

RegistryStore& RegistryStore::operator=(const RegistryStore& other)
{
    if (this != &other)
        *this = RegistryStore(other);
    return *this;
}

Key* RegistryStore::RootFor(RootKey root)
{
    auto& slot = roots_[int(root)];
    if (!slot) {
        slot = std::make_shared<Key>();
        slot->name = kRootNames[int(root)];
    }
    return slot.get();
}

namespace
{

// The line as the registry reads it: trimmed, without its line end.
std::string LogicalLine(std::string_view physical)
{
    return Trim(Content(physical));
}

// The key a section header "[ROOT\path]" names, when its root is one the registry uses;
// nullopt for a foreign root, a deletion "[-...]" or a malformed header.
struct SectionName {
    RootKey root;
    std::string below; // the key below its root
};

std::optional<SectionName> ReadSectionHeader(const std::string& line)
{
    if (line.back() != ']' || line.size() < 3 || line[1] == '-')
        return std::nullopt;
    const std::string path = line.substr(1, line.size() - 2);
    const auto slash = path.find('\\');
    const auto root = RootByName(path.substr(0, slash));
    if (!root)
        return std::nullopt;
    return SectionName{*root, slash == std::string::npos ? std::string() : path.substr(slash + 1)};
}

// The name of a value line ("name"=... or @=...) and where its data begins; nullopt for a line
// that is not one, and for a deletion ("name"=-).
struct ValueStart {
    std::string name;
    std::size_t data;
};

std::optional<ValueStart> ReadValueName(const std::string& line)
{
    std::size_t pos = 0;
    std::string name;
    if (line[0] == '@') {
        pos = 1;
    } else if (auto quoted = Unquote(line, pos)) {
        name = *quoted;
    } else {
        return std::nullopt;
    }
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    ++pos;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size() || line.substr(pos) == "-")
        return std::nullopt;
    return ValueStart{name, pos};
}

// Hexadecimal data with its continuation lines: a line whose last character is a backslash
// goes on in the next line, whose own last backslash alone may take one more. A backslash on
// the file's last line ends the data. Takes the lines it reads (moving `i` past them) into
// `text`, the bytes of the record.
std::string ReadHexContinuation(std::string data, const std::vector<std::string_view>& physical,
                                std::size_t& i, std::string& text)
{
    bool continues = data.ends_with('\\');
    while (continues) {
        data.pop_back();
        continues = false;
        if (i + 1 < physical.size()) {
            ++i;
            text += physical[i];
            const std::string next = Trim(Content(physical[i]));
            continues = next.ends_with('\\');
            data += next;
        }
    }
    return data;
}

// Reads a value line of `key` into `entry`: a quoted string, or data of a type the text form
// names (hexadecimal data with its continuation lines). False for a line the registry does not
// read, which stays an unread line; the first of two values of one name wins.
bool ReadValueLine(const std::string& line, const Key& key,
                   const std::vector<std::string_view>& physical, std::size_t& i, std::string& text,
                   Key::Entry& entry)
{
    const auto start = ReadValueName(line);
    if (!start || key.values.count(UpperCase(start->name)))
        return false;
    entry.name = start->name;
    if (line[start->data] == '"') {
        std::size_t pos = start->data;
        const auto value = Unquote(line, pos);
        entry.data = value.value_or(std::string());
        return value.has_value();
    }
    std::string data = line.substr(start->data);
    if (!IsTypedData(data))
        return false;
    if (data.starts_with("hex:") || data.starts_with("hex("))
        data = ReadHexContinuation(std::move(data), physical, i, text);
    const bool hexString = data.starts_with("hex(1):") || data.starts_with("hex(2):");
    auto asText = hexString ? FromHexString(data) : std::nullopt;
    entry.isString = asText.has_value();
    entry.data = asText ? *asText : data;
    return true;
}

} // namespace

RegistryStore RegistryStore::Parse(std::string_view text)
{
    using Kind = Source::Kind;
    RegistryStore store;
    auto source = std::make_shared<Source>();
    const auto physical = PhysicalLines(text);
    Key* current = nullptr; // values of an unreadable or foreign key are kept as lines only
    for (std::size_t i = 0; i < physical.size(); ++i) {
        Source::Line record;
        record.text = std::string(physical[i]);
        if (i == 0 && record.text.starts_with(kByteOrderMark)) {
            // Kept apart, so that it still leads the text when a header goes in front of it.
            source->marked = true;
            record.text.erase(0, kByteOrderMark.size());
        }
        const std::string line = LogicalLine(record.text);
        if (i == 0)
            source->hasHeader = line == kRegistryHeader || line == "REGEDIT4";

        if (!line.empty() && line[0] == '[') {
            const auto section = ReadSectionHeader(line);
            current = section ? Ensure(store.RootFor(section->root), section->below) : nullptr;
            record.kind = current ? Kind::Section : Kind::Foreign;
            if (current) {
                current->wantsSection = true;
                record.root = section->root;
                record.path = section->below;
            }
        } else if (current && !line.empty() && (line[0] == '@' || line[0] == '"')) {
            Key::Entry entry;
            if (ReadValueLine(line, *current, physical, i, record.text, entry)) {
                entry.line = source->lines.size();
                record.kind = Kind::Value;
                record.id = UpperCase(entry.name);
                current->values.emplace(record.id, std::move(entry));
            }
        }
        source->lines.push_back(std::move(record));
    }
    store.source_ = std::move(source);
    return store;
}

namespace
{

// Writes the sections of keys that the source text does not hold: keys made since, and keys
// that were only implied by a deeper section and have values now.
void WriteNewSections(const Key& key, const std::string& path, bool isRoot,
                      const std::set<const Key*>& written,
                      const std::set<const Key::Entry*>& writtenEntries, std::string& out)
{
    bool hasNewValues = false;
    for (const auto& [id, entry] : key.values)
        hasNewValues = hasNewValues || !writtenEntries.count(&entry);
    if (!written.count(&key) && (hasNewValues || (key.wantsSection && !isRoot))) {
        EnsureLineEnd(out);
        if (!out.ends_with("\n\n") && !out.ends_with("\n\r\n") && out.size() > 0)
            out += "\r\n";
        out += "[" + path + "]\r\n";
        for (const auto& [id, entry] : key.values)
            if (!writtenEntries.count(&entry))
                out += EntryLine(entry);
        out += "\r\n";
    }
    for (const auto& [id, child] : key.children)
        WriteNewSections(*child, path + "\\" + child->name, false, written, writtenEntries, out);
}

// Where the new values of each section of ours go: after its last value line, else after its
// header.
std::vector<bool> NewValuePlaces(const std::vector<RegistryStore::Source::Line>& lines)
{
    using Kind = RegistryStore::Source::Kind;
    std::vector<bool> here(lines.size(), false);
    // A plain index with a "none" value rather than an optional: GCC's -Os sees an optional's
    // value here as possibly uninitialised.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t point = kNone;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Kind kind = lines[i].kind;
        if (kind == Kind::Section || kind == Kind::Foreign) {
            if (point != kNone)
                here[point] = true;
            point = kind == Kind::Section ? i : kNone;
        } else if (kind == Kind::Value && point != kNone) {
            point = i;
        }
    }
    if (point != kNone)
        here[point] = true;
    return here;
}

// The text being written, and what of the keys it already holds.
struct Writer {
    std::string out;
    std::set<const Key*> written;
    std::set<const Key::Entry*> writtenEntries;
    const Key* current = nullptr; // the key of the section being written
    bool dropping = false;        // in the section of a key that has been deleted

    // A section of ours: kept while its key exists, else dropped with the lines that follow.
    void Section(const RegistryStore::Source::Line& line, const Key* key)
    {
        current = key;
        dropping = key == nullptr;
        if (key) {
            written.insert(key);
            out += line.text;
        }
    }

    // A section of a root or form the registry does not use: kept as it came.
    void Foreign(const RegistryStore::Source::Line& line)
    {
        current = nullptr;
        dropping = false;
        out += line.text;
    }

    // A value read from line `index`: as it came unless changed since, gone with its key.
    void Value(const RegistryStore::Source::Line& line, std::size_t index)
    {
        if (!current)
            return;
        const auto it = current->values.find(line.id);
        if (it == current->values.end() || it->second.line != index)
            return; // the key was deleted and made again: its old value is gone
        if (it->second.changed) {
            EnsureLineEnd(out);
            out += EntryLine(it->second);
        } else {
            out += line.text;
        }
        writtenEntries.insert(&it->second);
    }

    // Any other line: kept, unless it stands in a deleted key's section.
    void Other(const RegistryStore::Source::Line& line)
    {
        if (!dropping)
            out += line.text;
    }

    // The values of the current key that the source text does not hold.
    void NewValues()
    {
        if (!current)
            return;
        for (const auto& [id, entry] : current->values) {
            if (!entry.line && !writtenEntries.count(&entry)) {
                EnsureLineEnd(out);
                out += EntryLine(entry);
                writtenEntries.insert(&entry);
            }
        }
    }
};

} // namespace

std::string RegistryStore::Serialize() const
{
    using Kind = Source::Kind;
    static const Source kEmpty;
    const Source& source = source_ ? *source_ : kEmpty;
    const auto& lines = source.lines;

    Writer writer;
    if (source.marked)
        writer.out = std::string(kByteOrderMark);
    if (!source.hasHeader)
        writer.out += std::string(kRegistryHeader) + "\r\n\r\n";
    const std::vector<bool> newValuesHere = NewValuePlaces(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        switch (line.kind) {
        case Kind::Section:
            writer.Section(line, Find(roots_[int(line.root)], line.path));
            break;
        case Kind::Foreign:
            writer.Foreign(line);
            break;
        case Kind::Value:
            writer.Value(line, i);
            break;
        case Kind::Other:
            writer.Other(line);
            break;
        }
        if (newValuesHere[i])
            writer.NewValues();
    }
    for (int i = 0; i < 3; ++i)
        if (roots_[i])
            WriteNewSections(*roots_[i], kRootNames[i], true, writer.written, writer.writtenEntries,
                             writer.out);
    return writer.out;
}

bool RegistryStore::KeyExists(RootKey root, std::string_view path) const
{
    if (Find(roots_[int(root)], path))
        return true;
    // A root always exists, even before it holds anything.
    const auto parts = SplitKeyPath(path);
    return parts && parts->empty();
}

bool RegistryStore::CreateKey(RootKey root, std::string_view path)
{
    Key* key = Ensure(RootFor(root), path);
    if (key && key != roots_[int(root)].get())
        key->wantsSection = true;
    return key != nullptr;
}

std::vector<std::string> RegistryStore::SubKeys(RootKey root, std::string_view path) const
{
    std::vector<std::string> names;
    if (const Key* key = Find(roots_[int(root)], path))
        for (const auto& [id, child] : key->children)
            names.push_back(child->name);
    return names;
}

std::optional<std::string> RegistryStore::Value(RootKey root, std::string_view path,
                                                std::string_view name) const
{
    const Key* key = Find(roots_[int(root)], path);
    if (!key)
        return std::nullopt;
    const auto it = key->values.find(UpperCase(name));
    if (it == key->values.end() || !it->second.isString)
        return std::nullopt;
    return it->second.data;
}

std::vector<std::string> RegistryStore::ValueNames(RootKey root, std::string_view path) const
{
    std::vector<std::string> names;
    if (const Key* key = Find(roots_[int(root)], path))
        for (const auto& [id, entry] : key->values)
            names.push_back(entry.name);
    return names;
}

bool RegistryStore::SetValue(RootKey root, std::string_view path, std::string_view name,
                             std::string_view value)
{
    Key* key = KeyExists(root, path) ? Ensure(RootFor(root), path) : nullptr;
    if (!key || NeedsHex(name))
        return false; // a value name must fit on its line
    auto& entry = key->values[UpperCase(name)];
    if (entry.name.empty())
        entry.name = name;
    entry.data = value;
    entry.isString = true;
    entry.changed = true;
    return true;
}

bool RegistryStore::DeleteKey(RootKey root, std::string_view path)
{
    const auto parts = SplitKeyPath(path);
    if (!parts || parts->empty())
        return false;
    std::string parentPath;
    for (std::size_t i = 0; i + 1 < parts->size(); ++i)
        parentPath += (*parts)[i] + "\\";
    Key* parent = Find(roots_[int(root)], parentPath);
    return parent && parent->children.erase(UpperCase(parts->back())) > 0;
}

} // namespace platform
