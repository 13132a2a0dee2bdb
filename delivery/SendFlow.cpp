#include "SendFlow.h"

#include "Errors.h"
#include "Files.h"
#include "IdFTP.h"
#include "PlainFile.h"
#include "PushPageAddress.h"
#include "WinString.h"

#include <exception>

FtpSendOptions& FtpSendOptions::Wizard()
{
    static FtpSendOptions options;
    return options;
}

SendResult SendWallpaperByFtp(const std::string& jpegWinPath, const InstallationSettings& settings,
                              const FtpSendOptions& options, const TransferRunner& run)
{
    SendResult result;
    if (jpegWinPath.empty() || !platform::FileExists(jpegWinPath))
        return result;
    result.RemoteName = platform::ExtractFileName(jpegWinPath);

    const FtpPasswordLookup password = ReadFtpPassword(settings);
    if (!password.Refusal.empty()) {
        result.Outcome = SendOutcome::PasswordRefused;
        result.Message = password.Refusal;
        return result;
    }

    result.Outcome = SendOutcome::Failed;
    std::string bytes;
    try {
        // A name that could carry a second command never reaches the server.
        if (!IsSafeRemoteName(result.RemoteName))
            throw platform::Error("The file name \"" + result.RemoteName + "\" cannot be sent.");
        bytes = platform::ReadPlainFile(jpegWinPath);
    } catch (const std::exception& e) {
        result.Message = e.what();
        return result;
    }

    // The transfer owns copies of everything it needs, so it may run on any thread.
    TIdFTP client;
    client.Host = settings.FtpHost;
    client.Port = settings.FtpPort;
    client.Username = settings.FtpUser;
    client.Password = password.Password.value_or(std::string());
    client.ConnectTimeoutSeconds = options.ConnectTimeoutSeconds;
    client.ResponseTimeoutSeconds = options.ResponseTimeoutSeconds;
    client.StallSeconds = options.StallSeconds;
    client.DebugSink = options.DebugSink;
    bool workEnded = false;
    client.OnWorkEnd = [&workEnded] { workEnded = true; };
    std::string error;
    const std::string remoteName = result.RemoteName;
    const auto transfer = [&] {
        try {
            client.Connect();
            client.Password.clear();
            if (client.Connected()) {
                client.PutBytes(bytes, remoteName);
                client.Disconnect();
            }
        } catch (const std::exception& e) {
            client.Password.clear();
            client.Disconnect();
            error = e.what();
        }
    };
    if (run)
        run(transfer);
    else
        transfer();

    if (!workEnded) {
        result.Message = error.empty() ? "The FTP server did not take the picture." : error;
        return result;
    }
    result.Outcome = SendOutcome::Sent;
    result.PushPageAddress =
        PushPageAddress(settings.PushPageHost, settings.PushProductId, result.RemoteName);
    return result;
}
