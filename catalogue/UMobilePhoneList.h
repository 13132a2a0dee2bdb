#pragma once
// The phone records of the catalogue: one model with its screen size, and the list that owns them
// in catalogue order.
#include <memory>
#include <string>
#include <vector>

// One phone model: the trimmed catalogue line and the screen size in pixels (0 when unknown).
class TMobilePhone
{
public:
    TMobilePhone(std::string name, int width, int height)
        : Name(std::move(name)), Width(width), Height(height)
    {
    }

    std::string Name;
    int Width = 0;
    int Height = 0;

    // The text shown in the model list: what follows the first "> -", trimmed, or the whole name.
    std::string ModelText() const;
};

// The phone records in catalogue order. Records are only appended and live as long as the list,
// so a pointer to one stays valid.
class TMobilePhoneList
{
public:
    TMobilePhone* GetPhone(int index) const; // raises platform::Error outside 0 .. Count()-1
    int Count() const { return static_cast<int>(phones_.size()); }
    TMobilePhone* Add(std::string name, int width, int height);

    // The first record in list order whose ModelText equals `text` exactly, or nullptr.
    TMobilePhone* FindByModel(const std::string& text) const;

private:
    std::vector<std::unique_ptr<TMobilePhone>> phones_;
};
