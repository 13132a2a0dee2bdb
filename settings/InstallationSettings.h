#pragma once
// The installation's upload and page settings, kept in the machine part of the registry, and
// the FTP password, kept in the desktop keyring or in a file that only its owner may read.
#include <optional>
#include <string>

// The values under HKEY_LOCAL_MACHINE\SOFTWARE\Korvel Software\Trovik.
struct InstallationSettings {
    std::string FtpHost;
    int FtpPort = 21;
    std::string FtpUser;
    std::string PushPageHost;
    std::string PushProductId;
    std::string MakerPageAddress;
    std::string FtpPasswordFile; // a Windows path; empty when the keyring holds the password

    static InstallationSettings Load();
    void Save() const; // raises platform::Error when the registry cannot be written
};

inline constexpr const char* kInstallationKey = "SOFTWARE\\Korvel Software\\Trovik";
inline constexpr const char* kKeyringService = "Trovik";
inline constexpr const char* kKeyringKey = "FtpPassword";

// Where the FTP password came from, or why it may not be used.
struct FtpPasswordLookup {
    std::optional<std::string> Password; // none when neither keyring nor file has one
    std::string Refusal;                 // set when a password file exists but is refused
};

// The keyring first; when it has no password or no keyring service answers, the password
// file, if one is set up. A file that its group or others may use in any way is refused.
FtpPasswordLookup ReadFtpPassword(const InstallationSettings& settings);

// The password file alone: its first line, when the file is a regular file with no group or
// other permission bits; otherwise none, with the reason in refusal.
std::optional<std::string> ReadPasswordFile(const std::string& winPath, std::string& refusal);

// Writes the password file with mode 0600, replacing it atomically. Raises platform::Error.
void WritePasswordFile(const std::string& winPath, const std::string& password);

// The keyring entry. Both wait for the keyring service (a few seconds at most) and give false
// with the reason in error when there is none or it refuses.
bool ReadKeyringPassword(std::string& password, std::string& error);
bool WriteKeyringPassword(const std::string& password, std::string& error);
