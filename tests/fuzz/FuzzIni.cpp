// The INI reader on arbitrary bytes: parse, look up, change and write back.
#include "IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = platform::IniDocument::Parse(text);
    for (const auto& section : doc.Sections())
        (void)doc.Get(section, "path");
    (void)doc.Get("sound", "volume");
    doc.Set("mobile", "brand", "3");
    const auto again = platform::IniDocument::Parse(doc.Serialize());
    if (again.Get("mobile", "brand").value_or("") != "3")
        __builtin_trap(); // a value written must read back
    return 0;
}
