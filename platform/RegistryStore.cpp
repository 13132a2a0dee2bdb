#include "Registry.h"

#include "Errors.h"
#include "HostFile.h"
#include "Prefix.h"
#include "WinString.h"

#include <QString>

#include <algorithm>
#include <atomic>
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
};

namespace
{

using Key = RegistryStore::Key;

constexpr const char* kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                      "HKEY_CLASSES_ROOT"};
constexpr const char* kRootShortNames[] = {"HKCU", "HKLM", "HKCR"};
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512; // as Windows allows; keeps the key walks shallow

std::atomic<bool> failWrites{false};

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

RegistryStore RegistryStore::Parse(std::string_view text)
{
    using Kind = Source::Kind;
    RegistryStore store;
    auto source = std::make_shared<Source>();
    const auto physical = PhysicalLines(text);
    Key* current = nullptr; // values of an unreadable or foreign key are kept as lines only
    bool first = true;
    for (std::size_t i = 0; i < physical.size(); ++i) {
        Source::Line record;
        record.text = std::string(physical[i]);
        std::string_view content = Content(physical[i]);
        if (first && content.starts_with("\xEF\xBB\xBF"))
            content.remove_prefix(3);
        std::string line = Trim(content);
        if (first) {
            source->hasHeader = line == kRegistryHeader || line == "REGEDIT4";
            first = false;
        }
        const std::size_t index = source->lines.size();

        if (!line.empty() && line[0] == '[') {
            current = nullptr;
            record.kind = Kind::Foreign;
            if (line.back() == ']' && line.size() >= 3 && line[1] != '-') {
                const std::string path = line.substr(1, line.size() - 2);
                const auto slash = path.find('\\');
                const auto root = RootByName(path.substr(0, slash));
                const std::string below =
                    slash == std::string::npos ? std::string() : path.substr(slash + 1);
                if (root)
                    current = Ensure(store.RootFor(*root), below);
                if (current) {
                    current->wantsSection = true;
                    record.kind = Kind::Section;
                    record.root = *root;
                    record.path = below;
                }
            }
            source->lines.push_back(std::move(record));
            continue;
        }
        if (!current || line.empty() || (line[0] != '@' && line[0] != '"')) {
            source->lines.push_back(std::move(record));
            continue;
        }

        // A value line: "name"=... or @=...; anything else stays an unread line.
        std::size_t pos = 0;
        std::string name;
        bool readable = true;
        if (line[0] == '@') {
            pos = 1;
        } else if (auto quoted = Unquote(line, pos)) {
            name = *quoted;
        } else {
            readable = false;
        }
        while (readable && pos < line.size() && line[pos] == ' ')
            ++pos;
        readable = readable && pos < line.size() && line[pos] == '=';
        ++pos;
        while (readable && pos < line.size() && line[pos] == ' ')
            ++pos;
        readable = readable && pos < line.size() && line.substr(pos) != "-" &&
                   !current->values.count(UpperCase(name)); // the first of two wins

        Key::Entry entry;
        entry.name = name;
        if (readable && line[pos] == '"') {
            auto value = Unquote(line, pos);
            readable = value.has_value();
            entry.data = value.value_or(std::string());
        } else if (readable && IsTypedData(line.substr(pos))) {
            // Hexadecimal data may continue on the following lines.
            std::string data = line.substr(pos);
            const bool hex = data.rfind("hex:", 0) == 0 || data.rfind("hex(", 0) == 0;
            while (hex && !data.empty() && data.back() == '\\') {
                data.pop_back();
                if (i + 1 < physical.size()) {
                    ++i;
                    record.text += physical[i];
                    data += Trim(Content(physical[i]));
                }
            }
            const bool hexString = data.rfind("hex(1):", 0) == 0 || data.rfind("hex(2):", 0) == 0;
            auto asText = hexString ? FromHexString(data) : std::nullopt;
            entry.isString = asText.has_value();
            entry.data = asText ? *asText : data;
        } else {
            readable = false;
        }
        if (readable) {
            entry.line = index;
            record.kind = Kind::Value;
            record.id = UpperCase(name);
            current->values.emplace(record.id, std::move(entry));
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

} // namespace

std::string RegistryStore::Serialize() const
{
    using Kind = Source::Kind;
    static const Source kEmpty;
    const Source& source = source_ ? *source_ : kEmpty;
    const auto& lines = source.lines;

    std::string out;
    if (!source.hasHeader)
        out = std::string(kRegistryHeader) + "\r\n\r\n";

    // Where the new values of each section go: after its last value line, else its header.
    std::vector<bool> insertHere(lines.size(), false);
    std::optional<std::size_t> point;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Kind kind = lines[i].kind;
        if (kind == Kind::Section || kind == Kind::Foreign) {
            if (point)
                insertHere[*point] = true;
            point.reset();
            if (kind == Kind::Section)
                point = i;
        } else if (kind == Kind::Value && point) {
            point = i;
        }
    }
    if (point)
        insertHere[*point] = true;

    std::set<const Key*> written;
    std::set<const Key::Entry*> writtenEntries;
    const Key* current = nullptr;
    bool dropping = false; // in the section of a key that has been deleted
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        switch (line.kind) {
        case Kind::Section:
            current = Find(roots_[int(line.root)], line.path);
            dropping = current == nullptr;
            if (current) {
                written.insert(current);
                out += line.text;
            }
            break;
        case Kind::Foreign:
            current = nullptr;
            dropping = false;
            out += line.text;
            break;
        case Kind::Value:
            if (current) {
                const auto it = current->values.find(line.id);
                if (it != current->values.end() && it->second.line == i) {
                    if (it->second.changed) {
                        EnsureLineEnd(out);
                        out += EntryLine(it->second);
                    } else {
                        out += line.text;
                    }
                    writtenEntries.insert(&it->second);
                }
                // Else the key was deleted and made again: its old value is gone.
            }
            break;
        case Kind::Other:
            if (!dropping)
                out += line.text;
            break;
        }
        if (insertHere[i] && current) {
            for (const auto& [id, entry] : current->values) {
                if (!entry.line && !writtenEntries.count(&entry)) {
                    EnsureLineEnd(out);
                    out += EntryLine(entry);
                    writtenEntries.insert(&entry);
                }
            }
        }
    }

    for (int i = 0; i < 3; ++i)
        if (roots_[i])
            WriteNewSections(*roots_[i], kRootNames[i], true, written, writtenEntries, out);
    return out;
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

// ---- TRegistry ----

namespace
{

std::filesystem::path RegistryFile()
{
    return PrefixFolder() / kRegistryFileName;
}
std::filesystem::path LockFile()
{
    return PrefixFolder() / kPrefixLockName;
}

// The registry as it is on disk now. A missing file (or a folder in its place, which no write
// can replace) reads as an empty registry; a file that another user owns or others may write,
// a FIFO or device, or one that cannot be read raises an error instead of being taken for an
// empty registry and overwritten.
RegistryStore LoadRegistry()
{
    const std::filesystem::path file = RegistryFile();
    const HostFileText text = ReadPlainHostFile(file, FileTrust::Ours);
    if (text.status == HostRead::Missing || text.status == HostRead::Folder)
        return RegistryStore();
    if (text.status != HostRead::Ok) {
        std::string message = "The registry file \"" + file.string() + "\" cannot be used: ";
        message += HostReadReason(text);
        throw Error(message);
    }
    return RegistryStore::Parse(text.text);
}

// Runs f on the registry as it is on disk now, under a shared lock.
template <class F> auto ReadLocked(F f)
{
    HostFileLock lock(LockFile(), false);
    const RegistryStore store = LoadRegistry();
    return f(store);
}

// Runs f on the registry under an exclusive lock and writes it back when f reports a change.
// `failure` begins the error message when the file cannot be written.
template <class F> void ModifyLocked(const std::string& failure, F f)
{
    HostFileLock lock(LockFile(), true);
    RegistryStore store = LoadRegistry();
    if (!f(store))
        return;
    try {
        WriteHostFileAtomically(RegistryFile(), store.Serialize(), 0600);
    } catch (const Error& e) {
        throw Error(failure + ": " + e.what());
    }
}

std::string KeyPath(std::string_view key)
{
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    return std::string(key);
}

} // namespace

TRegistry::TRegistry(RootKey root) : Root(root) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate)
{
    const std::string path = KeyPath(key);
    if (!SplitKeyPath(path))
        return false;
    bool exists = false;
    if (canCreate) {
        ModifyLocked("Failed to create key " + path, [&](RegistryStore& store) {
            if (store.KeyExists(Root, path))
                return false;
            if (failWrites)
                throw Error("Failed to create key " + path);
            store.CreateKey(Root, path);
            return true;
        });
        exists = true;
    } else {
        exists = KeyExists(path);
    }
    if (!exists)
        return false;
    CloseKey();
    current_ = path;
    open_ = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view key)
{
    return OpenKey(key, false);
}

void TRegistry::CloseKey()
{
    current_.clear();
    open_ = false;
}

bool TRegistry::KeyExists(std::string_view key) const
{
    const std::string path = KeyPath(key);
    return ReadLocked([&](const RegistryStore& store) { return store.KeyExists(Root, path); });
}

std::vector<std::string> TRegistry::GetKeyNames() const
{
    if (!open_)
        return {};
    return ReadLocked([&](const RegistryStore& store) { return store.SubKeys(Root, current_); });
}

bool TRegistry::ValueExists(std::string_view name) const
{
    if (!open_)
        return false;
    return ReadLocked([&](const RegistryStore& store) {
        const auto names = store.ValueNames(Root, current_);
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return SameText(n, name); });
    });
}

std::string TRegistry::ReadString(std::string_view name) const
{
    if (!open_)
        return {};
    return ReadLocked([&](const RegistryStore& store) {
        return store.Value(Root, current_, name).value_or(std::string());
    });
}

void TRegistry::WriteString(std::string_view name, std::string_view value)
{
    const std::string failure = "Failed to set data for '" + std::string(name) + "'";
    if (failWrites || !open_)
        throw Error(failure);
    ModifyLocked(failure, [&](RegistryStore& store) {
        if (!store.KeyExists(Root, current_))
            throw Error(failure); // removed by another program
        if (store.Value(Root, current_, name) == value)
            return false;
        if (!store.SetValue(Root, current_, name, value))
            throw Error(failure + ": not a valid value name");
        return true;
    });
}

std::string ReadRegistryString(RootKey root, std::string_view key, std::string_view name,
                               std::string_view def)
{
    const std::string path = KeyPath(key);
    return ReadLocked([&](const RegistryStore& store) {
        return store.Value(root, path, name).value_or(std::string(def));
    });
}

void SetRegistryWriteFailureForTests(bool fail)
{
    failWrites = fail;
}

} // namespace platform
