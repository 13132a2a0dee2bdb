#pragma once
// Send it! by FTP, without a window: the password, the login, the store of the exported JPEG,
// the test that the server really has the whole file, and the push page's address. The main
// window adds only the busy cursor, the message it shows and the push page window.
#include <functional>
#include <string>
#include <string_view>

#include "InstallationSettings.h"

// The FTP client's limits, and where its protocol lines go (the password masked).
struct FtpSendOptions {
    int ConnectTimeoutSeconds = 20;  // to reach the server
    int ResponseTimeoutSeconds = 30; // for each answer of the server
    int StallSeconds = 30;           // a transfer that moves no byte this long is given up
    std::function<void(std::string_view)> DebugSink;

    // The options the wizard sends with; tests shorten the time-outs here.
    static FtpSendOptions& Wizard();
};

enum class SendOutcome {
    NothingToSend,   // no exported JPEG: nothing happens, no message
    PasswordRefused, // a password file that may not be used; Message says why
    Failed,          // no server, login refused, the store refused, broken or incomplete
    Sent,            // the server holds every byte of the JPEG under its name
};

struct SendResult {
    SendOutcome Outcome = SendOutcome::NothingToSend;
    std::string Message;         // the refusal, or what went wrong (never the password)
    std::string RemoteName;      // the JPEG's file name, without folder
    std::string PushPageAddress; // set when sent
};

// Runs the network part of a send; the default runs it on the calling thread. The wizard runs
// it beside the GUI thread so that its window keeps painting.
using TransferRunner = std::function<void(const std::function<void()>& transfer)>;

// Sends the JPEG at jpegWinPath to the FTP server of the settings. The password is looked up
// on the calling thread (the keyring answers through its event loop); the transfer itself
// touches nothing but its own client and the file's bytes.
SendResult SendWallpaperByFtp(const std::string& jpegWinPath, const InstallationSettings& settings,
                              const FtpSendOptions& options = FtpSendOptions::Wizard(),
                              const TransferRunner& run = {});
