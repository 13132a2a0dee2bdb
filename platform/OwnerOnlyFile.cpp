#include "OwnerOnlyFile.h"

#include "Errors.h"
#include "HostFile.h"
#include "WinPath.h"

namespace platform
{

namespace
{

constexpr std::size_t kOwnerOnlyLimit = 65536;

std::string Named(std::string_view what, const std::string& winPath)
{
    std::string text = "The ";
    text += what;
    text += " \"";
    text += winPath;
    text += '"';
    return text;
}

} // namespace

std::optional<std::string> ReadOwnerOnlyFile(const std::string& winPath, std::string_view what,
                                             std::string& refusal)
{
    refusal.clear();
    const std::string named = Named(what, winPath);
    const auto host = HostPath(winPath);
    if (!host) {
        refusal = named + " is on a drive that does not exist.";
        return std::nullopt;
    }
    HostFileText result = ReadPlainHostFile(*host, FileTrust::OwnerOnly, kOwnerOnlyLimit);
    switch (result.status) {
    case HostRead::Ok:
        return std::move(result.text);
    case HostRead::Folder:
    case HostRead::NotPlainFile:
        refusal = named + " is not a file.";
        break;
    case HostRead::OpenToOthers:
    case HostRead::NotOurs:
        refusal = named + " may be used by other accounts, so it is not used. Let only its "
                          "owner read it (chmod 600).";
        break;
    case HostRead::TooLarge:
        refusal = named + " is too large.";
        break;
    case HostRead::Missing:
    case HostRead::Failed:
        refusal = named + " cannot be read: " + HostReadReason(result);
        break;
    }
    return std::nullopt;
}

void WriteOwnerOnlyFile(const std::string& winPath, std::string_view what, std::string_view content)
{
    std::string failure = "Cannot write the ";
    failure += what;
    failure += " \"" + winPath + "\": ";
    const auto host = HostPath(winPath);
    if (!host)
        throw Error(failure + "the drive does not exist");
    try {
        WriteOwnerOnlyHostFile(*host, content);
    } catch (const Error& e) {
        throw Error(failure + e.what());
    }
}

} // namespace platform
