#pragma once
// The registry, kept in the prefix's registry.reg ("Windows Registry Editor Version 5.00").
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

enum class RootKey { CurrentUser, LocalMachine, ClassesRoot };

// The whole registry in memory: keys with case-insensitive names that keep the case they were
// made with, each with string values ("" names the default value). Parse never fails, and the
// text it was given is kept: Serialize writes every line that was not changed byte for byte,
// comments, other roots' keys, value types it does not read and lines it cannot read included.
// Changed values are written in their place, new values at the end of their key's section,
// new keys at the end; only the keys deleted through DeleteKey lose their lines.
class RegistryStore
{
public:
    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore& other); // copies every key
    RegistryStore& operator=(const RegistryStore& other);
    RegistryStore(RegistryStore&&) noexcept;
    RegistryStore& operator=(RegistryStore&&) noexcept;

    static RegistryStore Parse(std::string_view text);
    std::string Serialize() const;

    bool KeyExists(RootKey root, std::string_view path) const;
    bool CreateKey(RootKey root, std::string_view path); // false only for an invalid path
    std::vector<std::string> SubKeys(RootKey root, std::string_view path) const;
    std::optional<std::string> Value(RootKey root, std::string_view path,
                                     std::string_view name) const;
    std::vector<std::string> ValueNames(RootKey root, std::string_view path) const;
    bool SetValue(RootKey root, std::string_view path, std::string_view name,
                  std::string_view value);               // false when the key is missing
    bool DeleteKey(RootKey root, std::string_view path); // with its subkeys

    struct Key;
    struct Source;

private:
    Key* RootFor(RootKey root); // made when first needed
    std::shared_ptr<Key> roots_[3];
    std::shared_ptr<const Source> source_; // the text Parse was given, line by line
};

// The old platform's registry object. Every operation reads registry.reg afresh under a file
// lock, and every change is written back atomically before the lock is released, so two
// programs never lose each other's changes. Key paths are relative to the root; a leading
// backslash is allowed. Every operation raises platform::Error when registry.reg cannot be
// trusted or read (another user's file, one that others may write, a FIFO or device), rather
// than taking it for an empty registry.
class TRegistry
{
public:
    explicit TRegistry(RootKey root = RootKey::CurrentUser);
    ~TRegistry();

    RootKey Root;

    bool OpenKey(std::string_view key, bool canCreate); // raises platform::Error when a
                                                        // key cannot be created (write failure)
    bool OpenKeyReadOnly(std::string_view key);
    void CloseKey();
    bool KeyExists(std::string_view key) const; // relative to the root
    const std::string& CurrentPath() const { return current_; }
    bool HasCurrentKey() const { return open_; }

    std::vector<std::string> GetKeyNames() const; // subkeys of the open key
    bool ValueExists(std::string_view name) const;
    std::string ReadString(std::string_view name) const;             // "" when missing
    void WriteString(std::string_view name, std::string_view value); // raises platform::Error

private:
    std::string current_;
    bool open_ = false;
};

// Reads a string value at a full key path under a root; the default when key or value is
// missing (TRegIniFile-style lookups).
std::string ReadRegistryString(RootKey root, std::string_view key, std::string_view name,
                               std::string_view def = {});

// Test seam: while set, every registry write raises platform::Error("Failed to set data ...").
void SetRegistryWriteFailureForTests(bool fail);

} // namespace platform
