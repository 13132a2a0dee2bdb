/*
 * Vets one run's options against the settings in force, then copies the accepted ones into those
 * settings. CheckAdminOptions returns the first refusal it meets, or an empty string, and alters
 * no setting. ApplyAdminOptions repeats none of the checks, so it may run only after an empty
 * answer. An option that was not given leaves its setting alone, while one given with an empty
 * value still counts as given.
 */
#include "AdminOptions.h"

#include "Files.h"
#include "HandOffAddress.h"
#include "WinString.h"

#include <algorithm>

namespace
{

// A colon is let through, so a host with a port such as example.org:8080 passes.
bool IsHostName(const std::string& host)
{
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        // Without the cast, where char is signed, a byte such as 0xC3 would be negative, compare
        // below the space and be refused.
        return static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\' || c == '?' ||
               c == '#' || c == '@';
    });
}

bool IsDecimal(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Text that is no number falls back to 0, which the range refuses just like a real 0 or 65536.
bool IsPort(const std::string& text)
{
    const int port = platform::StrToIntDef(text, 0);
    return port >= 1 && port <= 65535;
}

// The password is written only into a new file or into the file the settings already name:
// never over a file of the user's, and never into a pipe or a device. Named without a password
// to write, the file is only the source that the wizard reads: an existing plain file is fine.
std::string CheckPasswordFile(const std::string& path, bool writes,
                              const InstallationSettings& current)
{
    // A path that ends in a backslash names a folder and leaves no file name.
    if (platform::ExtractFileName(path).empty())
        return "--password-file needs a Windows path of a file";
    const platform::EntryKind kind = platform::KindOfEntry(path);
    // A link whose target is gone also counts as Missing, so IsLink is needed to keep it from
    // passing as a new file.
    if (kind == platform::EntryKind::Missing && !platform::IsLink(path))
        return {};
    if (kind != platform::EntryKind::PlainFile)
        return "--password-file " + path +
               " is not a plain file (a folder, pipe, device or broken link)";
    // With no password file in the settings, every existing file is refused for writing.
    if (writes &&
        (current.FtpPasswordFile.empty() || !platform::SameFile(path, current.FtpPasswordFile)))
        return "--password-file " + path +
               " already exists and is not the password file in use; name a new file";
    return {};
}

} // namespace

// A new option that alters a setting must be added here too, or main won't save a run that gives
// only that option.
bool AdminOptions::Changes() const
{
    return ftpHost || ftpPort || ftpUser || pushHost || productId || makerPage || passwordFile ||
           handOffHost || handOffPort || passwordStdin || clearFtp || clearHandOff;
}

std::string CheckAdminOptions(const AdminOptions& o, const InstallationSettings& current)
{
    if (!o.stray.empty())
        return "unexpected argument " + o.stray.front();
    // ApplyAdminOptions clears last, so a value given in the same run would be lost without a
    // word.
    if (o.clearFtp && (o.ftpHost || o.ftpPort || o.ftpUser || o.passwordStdin || o.passwordFile))
        return "--clear-ftp cannot be combined with FTP settings";
    if (o.clearHandOff && (o.handOffHost || o.handOffPort))
        return "--clear-hand-off cannot be combined with hand-off settings";
    if (o.ftpHost && !IsHostName(*o.ftpHost))
        return "--ftp-host needs a host name";
    if (o.ftpPort && !IsPort(*o.ftpPort))
        return "--ftp-port needs a number from 1 to 65535";
    if (o.pushHost && !IsHostName(*o.pushHost))
        return "--push-host needs a host name, with a port if it is not 80";
    if (o.productId && !IsDecimal(*o.productId))
        return "--push-product-id needs a decimal number";
    if (o.passwordFile) {
        if (std::string refusal = CheckPasswordFile(*o.passwordFile, o.passwordStdin, current);
            !refusal.empty())
            return refusal;
    }
    // An empty address skips the check because it is how a run takes the setting back; the port
    // below works the same way.
    if (o.handOffHost && !o.handOffHost->empty() && !IsHandOffAddressUsable(*o.handOffHost))
        return "--hand-off-host needs an IP address of this machine";
    if (o.handOffPort && !o.handOffPort->empty() && !IsPort(*o.handOffPort))
        return "--hand-off-port needs a number from 1 to 65535";
    return {};
}

void ApplyAdminOptions(const AdminOptions& o, InstallationSettings& settings)
{
    if (o.ftpHost)
        settings.FtpHost = *o.ftpHost;
    if (o.ftpPort)
        settings.FtpPort = platform::StrToIntDef(*o.ftpPort, 0);
    if (o.ftpUser)
        settings.FtpUser = *o.ftpUser;
    if (o.pushHost)
        settings.PushPageHost = *o.pushHost;
    if (o.productId)
        settings.PushProductId = *o.productId;
    if (o.makerPage)
        settings.MakerPageAddress = *o.makerPage;
    if (o.passwordFile)
        settings.FtpPasswordFile = *o.passwordFile;
    if (o.handOffHost)
        settings.HandOffHost = *o.handOffHost;
    if (o.handOffPort)
        settings.HandOffPort =
            o.handOffPort->empty() ? 0 : platform::StrToIntDef(*o.handOffPort, 0);
    if (o.clearHandOff) {
        settings.HandOffHost.clear();
        settings.HandOffPort = 0;
    }
    if (o.clearFtp) {
        // A fresh object supplies the default port, so the number isn't repeated here.
        const InstallationSettings defaults;
        settings.FtpHost.clear();
        settings.FtpPort = defaults.FtpPort;
        settings.FtpUser.clear();
        settings.FtpPasswordFile.clear();
    }
}
