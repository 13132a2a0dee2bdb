#pragma once
// The registry, kept in the prefix's registry.reg ("Windows Registry Editor Version 5.00").
#include <string>
#include <string_view>
#include <vector>

#include "RegistryStore.h"

namespace platform
{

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
