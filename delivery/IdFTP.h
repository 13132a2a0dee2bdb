#pragma once
// The FTP client of Send it!: log in, store one file, check it, log out, over libcurl.
#include <functional>
#include <string>
#include <string_view>

// A blocking FTP client with the old component's shape: Connect logs in, PutBytes stores a
// file's bytes under a remote name (passive, binary, replacing), Disconnect logs out. OnWorkEnd
// runs only after a store that the server confirmed (226 or 250) with every byte sent and, where
// the server answers SIZE, with the stored size equal to the file's. Failures raise
// platform::Error and close the session. The password is sent only in the login. One client
// belongs to one thread at a time; it touches no Qt object, so that thread may be any.
class TIdFTP
{
public:
    TIdFTP();
    ~TIdFTP();
    TIdFTP(const TIdFTP&) = delete;
    TIdFTP& operator=(const TIdFTP&) = delete;

    std::string Host;
    int Port = 21;
    std::string Username;
    std::string Password;

    int ConnectTimeoutSeconds = 20;  // to reach the server
    int ResponseTimeoutSeconds = 30; // for each answer of the server
    int StallSeconds = 30;           // a transfer that moves no byte this long is given up

    // When set, the session's protocol lines go here, with the password masked.
    std::function<void(std::string_view)> DebugSink;

    void Connect();
    bool Connected() const { return session_ != nullptr; }
    void PutBytes(const std::string& bytes, const std::string& remoteName);
    void Disconnect();

    std::function<void()> OnWorkEnd;

private:
    void Close();
    long StoredSize(const std::string& url);            // -1 when the server does not say
    std::string Url(const std::string& fileName) const; // the server's folder when empty
    void Perform(const char* action);
    void* session_ = nullptr; // the CURL handle of a logged-in session
    std::string lastError_;
};

// True for a name that the server can only take as one file in the login's folder: not empty,
// no control character (CR and LF would start a second command), no slash or backslash.
bool IsSafeRemoteName(std::string_view name);

// One line of the protocol as it may be shown: "PASS " followed by stars for the login line.
std::string MaskProtocolLine(std::string_view line);
