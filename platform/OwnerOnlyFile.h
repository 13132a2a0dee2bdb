#pragma once
// Files on a Windows path that only their owner may use, such as the FTP password file.
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The content of an owner-only file, at most 64 KiB. nullopt with `refusal` set to a sentence
// for the user when the file is on no drive, missing, not a plain file (a FIFO or device is
// refused without waiting), or open to other accounts. `what` names the file in that sentence,
// as in "password file".
std::optional<std::string> ReadOwnerOnlyFile(const std::string& winPath, std::string_view what,
                                             std::string& refusal);

// Replaces the file's content atomically; the file has mode 0600 from the moment it is made.
// Raises platform::Error naming the file and the cause.
void WriteOwnerOnlyFile(const std::string& winPath, std::string_view what,
                        std::string_view content);

} // namespace platform
