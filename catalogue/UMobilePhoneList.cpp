#include "UMobilePhoneList.h"

#include "Errors.h"
#include "WinString.h"

std::string TMobilePhone::ModelText() const
{
    std::string text = Name;
    // Catalogue lines name a model as "<brand and family> > - <model>"; the list shows the model.
    const auto marker = text.find("> -");
    if (marker != std::string::npos)
        text = platform::Trim(text.substr(marker + 3));
    return platform::Trim(text);
}

TMobilePhone* TMobilePhoneList::GetPhone(int index) const
{
    if (index < 0 || index >= Count())
        throw platform::Error("List index out of bounds (" + std::to_string(index) + ")");
    return phones_[static_cast<std::size_t>(index)].get();
}

TMobilePhone* TMobilePhoneList::Add(std::string name, int width, int height)
{
    phones_.push_back(std::make_unique<TMobilePhone>(std::move(name), width, height));
    return phones_.back().get();
}

TMobilePhone* TMobilePhoneList::FindByModel(const std::string& text) const
{
    for (const auto& phone : phones_) {
        if (phone->ModelText() == text)
            return phone.get();
    }
    return nullptr;
}
