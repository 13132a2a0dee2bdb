#include "SupplementCheck.h"

#include "Catalogue.h"
#include "UMobilePhoneList.h"
#include "WinString.h"

namespace
{

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string Brands(const std::vector<std::string>& brands, const std::string& name)
{
    std::string listed;
    for (const auto& brand : brands) {
        if (!NameHasBrand(name, brand))
            continue;
        if (!listed.empty())
            listed += ", ";
        listed += brand;
    }
    return listed;
}

} // namespace

SupplementReport CheckSupplement(const std::vector<std::string>& catalogue,
                                 const std::vector<std::string>& supplement)
{
    std::vector<std::string> lines = catalogue;
    lines.insert(lines.end(), supplement.begin(), supplement.end());
    const std::vector<std::string> brands = CollectBrands(lines);
    // The records exactly as the wizard makes them; the supplement's come after the catalogue's.
    TMobilePhoneList phones;
    BuildPhoneList(lines, phones);
    TMobilePhoneList shipped;
    BuildPhoneList(catalogue, shipped);

    SupplementReport report;
    int record = shipped.Count();
    bool sizeOfItsOwn = false;
    for (std::size_t i = 0; i < supplement.size(); ++i) {
        const std::string trimmed = platform::Trim(supplement[i]);
        if (trimmed.empty())
            continue;
        std::string text = "line " + std::to_string(i + 1) + ": " + trimmed + " -> ";
        if (IsFormatLine(trimmed)) {
            sizeOfItsOwn = true;
            const ScreenSize size = ParseFormatLine(trimmed);
            const bool bad = size.Width <= 0 || size.Height <= 0 || size.Width > size.Height;
            if (size.Width <= 0 || size.Height <= 0)
                text += "read as " + SizeText(size.Width, size.Height) +
                        ": write the size as Format=<width>*<height>, digits only";
            else if (size.Width > size.Height)
                text += SizeText(size.Width, size.Height) +
                        " is landscape: write the width first, the smaller number";
            else
                text += "the models below get " + SizeText(size.Width, size.Height);
            report.lines.push_back((bad ? "! " : "  ") + text);
            continue;
        }
        const TMobilePhone& phone = *phones.GetPhone(record++);
        // The wizard finds the chosen model by its display text: an earlier record with the same
        // text is the one whose size it takes.
        const TMobilePhone& chosen = *phones.FindByModel(phone.ModelText());
        const std::string listed = Brands(brands, phone.Name);
        bool fault = false;
        if (listed.empty()) {
            text += "names no brand of the brand list, so the wizard lists it nowhere";
            fault = true;
        } else {
            text += '"';
            text += phone.ModelText();
            text += "\" under ";
            text += listed;
            text += ", ";
            if (&chosen != &phone)
                text += "already in the catalogue: the wizard takes the first, ";
            text += SizeText(chosen.Width, chosen.Height);
            if (chosen.Width <= 0 || chosen.Height <= 0) {
                text += ": no usable size";
                fault = true;
            } else if (chosen.Width > chosen.Height) {
                text += ": a landscape size";
                fault = true;
            } else if (!sizeOfItsOwn && &chosen == &phone) {
                text += ", the last size of MobilePhone.txt: put a Format= line above it";
                fault = true;
            }
        }
        report.usable = report.usable && !fault;
        report.lines.push_back((fault ? "! " : "  ") + text);
    }
    return report;
}
