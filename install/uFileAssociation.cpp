#include "uFileAssociation.h"

#include "Registry.h"
#include "WinString.h"

using platform::RootKey;
using platform::TRegistry;

// Every operation opens its own access to HKEY_CLASSES_ROOT; the access closes when the
// operation returns, also when an error passes through it.

std::string TShellAction::OwnerKeyPath() const
{
    if (!Owner)
        throw EShellActionError("Could not find a TShellActionList");
    return Owner->KeyPath;
}

void TShellAction::Read()
{
    const std::string path = OwnerKeyPath() + Name;
    TRegistry registry(RootKey::ClassesRoot);
    if (!registry.OpenKeyReadOnly(path))
        return;
    Caption = registry.ReadString("");
    if (registry.OpenKeyReadOnly(path + "\\Command"))
        Command = registry.ReadString("");
    registry.CloseKey();
}

void TShellAction::CreateKey()
{
    const std::string path = OwnerKeyPath() + Name;
    TRegistry registry(RootKey::ClassesRoot);
    registry.OpenKey(path, true);
    registry.CloseKey();
}

void TShellAction::SetCaption(const std::string& value)
{
    const std::string path = OwnerKeyPath() + Name;
    TRegistry registry(RootKey::ClassesRoot);
    if (registry.OpenKey(path, false))
        registry.WriteString("", value);
    registry.CloseKey();
}

void TShellAction::SetCommand(const std::string& value)
{
    const std::string path = OwnerKeyPath() + Name + "\\Command\\";
    TRegistry registry(RootKey::ClassesRoot);
    if (registry.OpenKey(path, true))
        registry.WriteString("", value);
    registry.CloseKey();
    Command = value;
}

TShellActionList::~TShellActionList() = default;

TShellAction* TShellActionList::FindOrAdd(const std::string& name)
{
    for (const auto& action : items_)
        if (platform::SameText(action->Name, name))
            return action.get();
    auto action = std::make_unique<TShellAction>();
    action->Name = name;
    action->Owner = this;
    items_.push_back(std::move(action));
    return items_.back().get();
}

void TShellActionList::Clear()
{
    items_.clear();
}

TFileAssociation::TFileAssociation() : actions_(std::make_unique<TShellActionList>()) {}

TFileAssociation::~TFileAssociation() = default;

void TFileAssociation::Clear()
{
    Extension.clear();
    FileType.clear();
    ClearActions();
}

void TFileAssociation::ClearActions()
{
    actions_->Clear();
}

void TFileAssociation::SetExtension(const std::string& value)
{
    Clear();
    Extension = value;
    if (!Extension.empty() && Extension.front() != '.')
        Extension.insert(Extension.begin(), '.');
    FileType = ReadKeyDefault(Extension);
    ReadActions();
}

bool TFileAssociation::HasFileType() const
{
    if (FileType.empty())
        return false;
    TRegistry registry(RootKey::ClassesRoot);
    return registry.KeyExists(FileType);
}

std::string TFileAssociation::ReadKeyDefault(const std::string& key) const
{
    TRegistry registry(RootKey::ClassesRoot);
    if (!registry.OpenKeyReadOnly(key))
        return {};
    std::string value = registry.ReadString("");
    registry.CloseKey();
    return value;
}

void TFileAssociation::ReadActions()
{
    ClearActions();
    const std::string base = HasFileType() ? FileType : Extension;
    actions_->KeyPath = base + "\\Shell\\";

    std::vector<std::string> names;
    {
        TRegistry registry(RootKey::ClassesRoot);
        if (!registry.OpenKeyReadOnly(base + "\\Shell"))
            return;
        names = registry.GetKeyNames();
        registry.CloseKey();
    }
    for (const std::string& name : names)
        actions_->FindOrAdd(name)->Read();
}
