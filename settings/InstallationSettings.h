#pragma once
// The installation's upload, hand-off and page settings, kept in the machine part of the
// registry, and the FTP password, kept in the desktop keyring or in a file that only its owner
// may read: one of the two, never both.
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
    std::string HandOffHost;     // the address the hand-off listens on; empty: the LAN's own
    int HandOffPort = 0;         // 0: a free port that the system chooses

    // Where the FTP password is kept: the file when one is set up, else the keyring.
    bool PasswordInFile() const { return !FtpPasswordFile.empty(); }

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

// The one source the settings name: the password file when one is set up (a file that its
// group or others may use in any way is refused), otherwise the keyring.
FtpPasswordLookup ReadFtpPassword(const InstallationSettings& settings);

// The password file alone: its first line, when the file is a regular file with no group or
// other permission bits; otherwise none, with the reason in refusal. A pipe or device under
// the name is refused without waiting on it.
std::optional<std::string> ReadPasswordFile(const std::string& winPath, std::string& refusal);

// Writes the password file with mode 0600, replacing it atomically. Raises platform::Error.
void WritePasswordFile(const std::string& winPath, const std::string& password);

// The keyring entry. Both wait for the keyring service (a few seconds at most) and give false
// with the reason in error when there is none or it refuses.
bool ReadKeyringPassword(std::string& password, std::string& error);
bool WriteKeyringPassword(const std::string& password, std::string& error);
// Removes the keyring entry; true also when there was none.
bool DeleteKeyringPassword(std::string& error);
