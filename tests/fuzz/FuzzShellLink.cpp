// The .lnk reader on arbitrary bytes: either a clear error or a link that writes back the same.
#include "Errors.h"
#include "ShellLink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto link = platform::ParseShellLink(bytes);
        const auto again = platform::ParseShellLink(platform::SerializeShellLink(link));
        if (again.Target != link.Target || again.WorkingDirectory != link.WorkingDirectory)
            __builtin_trap(); // what was read must survive a write and a read
    } catch (const platform::Error&) {
        // A damaged link is reported, never a crash.
    }
    return 0;
}
