// The phone catalogue reader on arbitrary bytes, through the wizard's own load: the first line is
// the file's header, the others are descrambled; format lines set the screen size of the model
// lines after them; the brand block fills the brand list and each brand its model list.
#include "Catalogue.h"
#include "CatalogueCipher.h"
#include "UMobilePhoneList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{

// Enough brands and models to reach every branch without making one input quadratic in time.
constexpr std::size_t kBrandsLooked = 8;
constexpr int kModelsLooked = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines = SplitTextLines(text);
    if (lines.empty())
        return 0;

    // The header line is never read; use it to check that scrambling is undone exactly.
    if (DescrambleLine(ScrambleLine(lines.front(), static_cast<unsigned>(size))) != lines.front())
        __builtin_trap();
    DescrambleLines(lines);

    TMobilePhoneList phones;
    BuildPhoneList(lines, phones);

    const std::vector<std::string> brands = CollectBrands(lines);
    for (std::size_t b = 0; b < brands.size() && b < kBrandsLooked; ++b) {
        int looked = 0;
        for (int i = 0; i < phones.Count() && looked < kModelsLooked; ++i) {
            const TMobilePhone* phone = phones.GetPhone(i);
            if (!NameHasBrand(phone->Name, brands[b]))
                continue;
            ++looked;
            // Choosing a listed model must find a record that shows the same text.
            const std::string model = phone->ModelText();
            const TMobilePhone* found = phones.FindByModel(model);
            if (!found || found->ModelText() != model)
                __builtin_trap();
        }
    }
    return 0;
}
