#include "Registry.h"

#include "Errors.h"
#include "HostFile.h"
#include "Prefix.h"
#include "WinString.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace platform
{

namespace
{

std::atomic<bool> failWrites{false};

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
    if (!IsValidKeyPath(path))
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
