// The registry file reader on arbitrary bytes: parse, walk, change and write back.
#include "Registry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using platform::RegistryStore;
using platform::RootKey;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto store = RegistryStore::Parse(text);
    // Unchanged, the text is written back as it came (after a header when it had none, and that
    // after the text's byte order mark).
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const bool marked = text.starts_with(kMark);
    const std::string serialized = store.Serialize();
    std::string_view written = serialized;
    if (marked != written.starts_with(kMark))
        __builtin_trap();
    if (marked) {
        written.remove_prefix(kMark.size());
        if (!written.ends_with(text.substr(kMark.size())))
            __builtin_trap();
    } else if (!written.ends_with(text)) {
        __builtin_trap();
    }

    // The values a change leaves alone read the same afterwards.
    std::vector<std::tuple<RootKey, std::string, std::string, std::optional<std::string>>> before;
    for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine, RootKey::ClassesRoot}) {
        for (const auto& key : store.SubKeys(root, "")) {
            for (const auto& name : store.ValueNames(root, key))
                before.emplace_back(root, key, name, store.Value(root, key, name));
        }
    }
    store.CreateKey(RootKey::ClassesRoot, ".bmp\\Shell\\SendToMobile");
    store.SetValue(RootKey::ClassesRoot, ".bmp\\Shell\\SendToMobile", "", "&Send To Mobile");
    const auto again = RegistryStore::Parse(store.Serialize());
    if (again.Value(RootKey::ClassesRoot, ".bmp\\Shell\\SendToMobile", "").value_or("") !=
        "&Send To Mobile")
        __builtin_trap(); // a value written must read back
    for (const auto& [root, key, name, value] : before)
        if (again.Value(root, key, name) != value)
            __builtin_trap(); // another value changed with it
    return 0;
}
