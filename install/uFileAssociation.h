#pragma once
// The verbs of one file type in HKEY_CLASSES_ROOT: read them, and create or change one verb.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TShellActionList;

// Raised by a verb that has no list to take its key path from.
class EShellActionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One verb of a file type: the key <base>\Shell\<Name>, its caption and its Command.
class TShellAction
{
public:
    std::string Name;
    std::string Caption;
    std::string Command;
    TShellActionList* Owner = nullptr; // the list that holds the verb; not owned

    std::string OwnerKeyPath() const; // raises EShellActionError without an owner
    void Read();                      // loads Caption and Command from the registry
    void CreateKey();                 // makes sure the verb's key exists
    void SetCaption(const std::string& value);
    void SetCommand(const std::string& value);
};

// The verbs of one file type, in the order they were added; owns them.
class TShellActionList
{
public:
    TShellActionList() = default;
    TShellActionList(const TShellActionList&) = delete;
    TShellActionList& operator=(const TShellActionList&) = delete;
    virtual ~TShellActionList();

    std::string KeyPath; // "<base>\Shell\", relative to HKEY_CLASSES_ROOT

    int Count() const { return static_cast<int>(items_.size()); }
    TShellAction* Items(int index) const { return items_.at(index).get(); }
    // The verb of that name (letters compared without case), appended when it is new.
    TShellAction* FindOrAdd(const std::string& name);
    void Clear();

private:
    std::vector<std::unique_ptr<TShellAction>> items_;
};

// One file extension, the file type it names and that type's verbs.
class TFileAssociation
{
public:
    TFileAssociation();
    TFileAssociation(const TFileAssociation&) = delete;
    TFileAssociation& operator=(const TFileAssociation&) = delete;
    virtual ~TFileAssociation();

    std::string Extension; // with its leading "." unless empty
    std::string FileType;  // the extension key's default value
    TShellActionList* Actions() const { return actions_.get(); }

    void Clear();
    void ClearActions();
    void SetExtension(const std::string& value);
    bool HasFileType() const;
    std::string ReadKeyDefault(const std::string& key) const;
    void ReadActions();

private:
    std::unique_ptr<TShellActionList> actions_;
};
