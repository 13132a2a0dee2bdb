#pragma once
// The registry's text form ("Windows Registry Editor Version 5.00"), read and written whole in
// memory; TRegistry (Registry.h) keeps it in the prefix's registry.reg.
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

// True for a key path below a root that keys may have: names of at most 255 characters with no
// line end or NUL, at most 512 deep (empty names between backslashes are skipped).
bool IsValidKeyPath(std::string_view path);

} // namespace platform
