/*
 * Loads and saves the installation's connection settings in the registry, and keeps the FTP
 * password apart from them, in the system keyring or in an owner-only file. The three keyring
 * functions each set up a job and hand it to RunKeyringJob, which makes the asynchronous call look
 * synchronous. ReadFtpPassword picks the one source that the settings name.
 */
#include "InstallationSettings.h"

#include "Errors.h"
#include "OwnerOnlyFile.h"
#include "Registry.h"
#include "WinString.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace
{

constexpr int kKeyringWaitMs = 5000;

std::string Read(const char* name, const char* def = "")
{
    return platform::ReadRegistryString(platform::RootKey::LocalMachine, kInstallationKey, name,
                                        def);
}

// Runs a keyring job to its end in a local event loop; false when no keyring answered.
bool RunKeyringJob(QKeychain::Job& job, std::string& error)
{
    if (!QCoreApplication::instance()) {
        error = "no application object";
        return false;
    }
    // The job lives on the caller's stack, and the caller still reads its result and error after
    // this function returns, so it must not delete itself.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    // The flag tells a finished job from a timeout, as both end the loop. It also covers a job
    // that finishes inside start(), when quitting a loop that does not run yet would have no
    // effect.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job.start();
    // Other events are still handled during the wait, but user input is held back, so clicks and
    // keys cannot start something new meanwhile.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        error = "the keyring service did not answer";
        return false;
    }
    if (job.error() != QKeychain::NoError) {
        error = job.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace

InstallationSettings InstallationSettings::Load()
{
    InstallationSettings s;
    s.FtpHost = Read("FtpHost");
    const int port = platform::StrToIntDef(Read("FtpPort", "21"), 21);
    // Text that is no number gives 21, and so does one out of range, such as 70000.
    s.FtpPort = port > 0 && port <= 65535 ? port : 21;
    s.FtpUser = Read("FtpUser");
    s.PushPageHost = Read("PushPageHost");
    s.PushProductId = Read("PushProductId");
    s.MakerPageAddress = Read("MakerPageAddress");
    s.FtpPasswordFile = Read("FtpPasswordFile");
    s.HandOffHost = Read("HandOffHost");
    // Here 0 stands for no port; Save writes it as "", which comes back as 0.
    const int handOffPort = platform::StrToIntDef(Read("HandOffPort"), 0);
    s.HandOffPort = handOffPort > 0 && handOffPort <= 65535 ? handOffPort : 0;
    return s;
}

void InstallationSettings::Save() const
{
    platform::TRegistry registry(platform::RootKey::LocalMachine);
    if (!registry.OpenKey(kInstallationKey, true))
        throw platform::Error(std::string("Cannot open the registry key ") + kInstallationKey);
    registry.WriteString("FtpHost", FtpHost);
    registry.WriteString("FtpPort", std::to_string(FtpPort));
    registry.WriteString("FtpUser", FtpUser);
    registry.WriteString("PushPageHost", PushPageHost);
    registry.WriteString("PushProductId", PushProductId);
    registry.WriteString("MakerPageAddress", MakerPageAddress);
    registry.WriteString("FtpPasswordFile", FtpPasswordFile);
    registry.WriteString("HandOffHost", HandOffHost);
    registry.WriteString("HandOffPort", HandOffPort > 0 ? std::to_string(HandOffPort) : "");
    registry.CloseKey();
}

// On failure `password` is left as it was and `error` holds the reason.
bool ReadKeyringPassword(std::string& password, std::string& error)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kKeyringService));
    job.setKey(QString::fromLatin1(kKeyringKey));
    if (!RunKeyringJob(job, error))
        return false;
    password = job.textData().toStdString();
    return true;
}

bool WriteKeyringPassword(const std::string& password, std::string& error)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(kKeyringService));
    job.setKey(QString::fromLatin1(kKeyringKey));
    job.setInsecureFallback(false); // never into a plain settings file
    job.setTextData(QString::fromStdString(password));
    return RunKeyringJob(job, error);
}

bool DeleteKeyringPassword(std::string& error)
{
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kKeyringService));
    job.setKey(QString::fromLatin1(kKeyringKey));
    if (RunKeyringJob(job, error))
        return true;
    // Nothing to delete is what was wanted.
    return job.error() == QKeychain::EntryNotFound;
}

// Only the first line counts, cut at the first CR or LF; blanks in it belong to the password. When
// the file cannot be used, `refusal` is left to ReadOwnerOnlyFile.
std::optional<std::string> ReadPasswordFile(const std::string& winPath, std::string& refusal)
{
    const auto text = platform::ReadOwnerOnlyFile(winPath, "password file", refusal);
    if (!text)
        return std::nullopt;
    return text->substr(0, text->find_first_of("\r\n"));
}

// The added line end is cut off again by ReadPasswordFile.
void WritePasswordFile(const std::string& winPath, const std::string& password)
{
    platform::WriteOwnerOnlyFile(winPath, "password file", password + "\n");
}

// A password file that is refused does not lead on to the keyring. Refusal is filled for the file
// only; a keyring failure shows just as a missing Password.
FtpPasswordLookup ReadFtpPassword(const InstallationSettings& settings)
{
    FtpPasswordLookup lookup;
    if (settings.PasswordInFile()) {
        lookup.Password = ReadPasswordFile(settings.FtpPasswordFile, lookup.Refusal);
        return lookup;
    }
    std::string password, error;
    if (ReadKeyringPassword(password, error))
        lookup.Password = password;
    return lookup;
}
