// The registry file reader on arbitrary bytes: parse, walk, change and write back.
#include "Registry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using platform::RegistryStore;
using platform::RootKey;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto store = RegistryStore::Parse(text);
    for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine, RootKey::ClassesRoot}) {
        for (const auto& key : store.SubKeys(root, "")) {
            for (const auto& name : store.ValueNames(root, key))
                (void)store.Value(root, key, name);
        }
    }
    store.CreateKey(RootKey::ClassesRoot, ".bmp\\Shell\\SendToMobile");
    store.SetValue(RootKey::ClassesRoot, ".bmp\\Shell\\SendToMobile", "", "&Send To Mobile");
    const auto again = RegistryStore::Parse(store.Serialize());
    if (again.Value(RootKey::ClassesRoot, ".bmp\\Shell\\SendToMobile", "").value_or("") !=
        "&Send To Mobile")
        __builtin_trap(); // a value written must read back
    return 0;
}
