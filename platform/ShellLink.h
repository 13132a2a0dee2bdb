#pragma once
// Shell links (.lnk) in Microsoft's documented Shell Link binary format.
#include <string>
#include <string_view>

namespace platform
{

struct ShellLinkData {
    std::string Target;           // full Windows path of the target
    std::string WorkingDirectory; // Windows path, may be empty
};

std::string SerializeShellLink(const ShellLinkData& link);
ShellLinkData ParseShellLink(std::string_view bytes); // raises platform::Error

void WriteShellLink(const std::string& linkPath, const ShellLinkData& link); // raises on failure
ShellLinkData ReadShellLink(const std::string& linkPath);                    // raises on failure

} // namespace platform
