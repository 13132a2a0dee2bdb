#include "IdFTP.h"

#include "Errors.h"
#include "WinString.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// The curl handle behind the session, which the header keeps as an untyped pointer so that
// its users need not include curl.
CURL* CurlOf(void* session)
{
    return static_cast<CURL*>(session);
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The file being stored, handed to libcurl piece by piece.
struct Upload {
    const std::string& Bytes;
    size_t Sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* userData)
{
    auto* upload = static_cast<Upload*>(userData);
    const size_t n = std::min(size * count, upload->Bytes.size() - upload->Sent);
    std::memcpy(buffer, upload->Bytes.data() + upload->Sent, n);
    upload->Sent += n;
    return n;
}

size_t DiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

int ShowProtocol(CURL*, curl_infotype type, char* data, size_t size, void* userData)
{
    const auto* sink = static_cast<std::function<void(std::string_view)>*>(userData);
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0; // file data is not shown
    std::string_view text(data, size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        (*sink)(MaskProtocolLine(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return 0;
}

} // namespace

bool IsSafeRemoteName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '/' || c == '\\';
    });
}

std::string MaskProtocolLine(std::string_view line)
{
    if (line.size() >= 4 && platform::SameText(line.substr(0, 4), "PASS"))
        return "PASS ****";
    return std::string(line);
}

TIdFTP::TIdFTP()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

TIdFTP::~TIdFTP()
{
    Close();
    curl_global_cleanup();
}

std::string TIdFTP::Url(const std::string& fileName) const
{
    // Every byte of the name but letters, digits and "-._~" goes percent-encoded, so that
    // "%", "#", "?" and spaces reach the server as they are.
    std::string path = "/";
    if (!fileName.empty()) {
        char* escaped = curl_easy_escape(nullptr, fileName.data(), int(fileName.size()));
        if (!escaped)
            throw platform::Error("The file name \"" + fileName + "\" cannot be sent.");
        path += escaped;
        curl_free(escaped);
    }
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    char* text = nullptr;
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, Host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, std::to_string(Port).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        throw platform::Error("The FTP server \"" + Host + "\" port " + std::to_string(Port) +
                              " is not a valid address.");
    std::string result(text);
    curl_free(text);
    return result;
}

void TIdFTP::Perform(const char* action)
{
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(CurlOf(session_), CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(CurlOf(session_));
    curl_easy_setopt(CurlOf(session_), CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        const std::string cause = message[0] ? message : curl_easy_strerror(code);
        Close();
        throw platform::Error(std::string(action) + " failed: " + cause);
    }
}

void TIdFTP::Connect()
{
    Close();
    if (Host.empty())
        throw platform::Error("No FTP server is set up.");
    const std::string url = Url({});

    CURL* curl = curl_easy_init();
    if (!curl)
        throw platform::Error("The FTP client cannot start.");
    session_ = curl;
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, Username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, Password.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(ResponseTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(StallSeconds));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L); // EPSV first, PASV when refused
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    if (DebugSink) {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, ShowProtocol);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &DebugSink);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    }
    // Logging in: the folder URL with no body makes libcurl log in and stop there; the
    // session stays open for the transfer.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    Perform("Logging in to the FTP server");
}

void TIdFTP::PutBytes(const std::string& bytes, const std::string& remoteName)
{
    if (!Connected())
        throw platform::Error("Not connected to the FTP server.");
    if (!IsSafeRemoteName(remoteName)) {
        Close();
        throw platform::Error("The file name \"" + remoteName + "\" cannot be sent.");
    }
    const std::string url = Url(remoteName);
    CURL* curl = CurlOf(session_);
    Upload upload{bytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, 0L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L); // binary
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    Perform("Sending the picture");

    long reply = 0;
    curl_off_t sent = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    const std::string whole = std::to_string(bytes.size());
    // 226 and 250 both complete a store (RFC 959); anything else, or bytes left unsent, is
    // no success whatever the server says.
    if ((reply != 226 && reply != 250) || sent != curl_off_t(bytes.size()) ||
        upload.Sent != bytes.size()) {
        Close();
        throw platform::Error("The FTP server did not confirm the whole picture (reply " +
                              std::to_string(reply) + ", " + std::to_string(sent) + " of " + whole +
                              " bytes).");
    }
    // A server may confirm a store it kept only part of: where it tells the stored size, that
    // size must be the file's.
    const long stored = StoredSize(url);
    if (stored >= 0 && static_cast<unsigned long>(stored) != bytes.size()) {
        Close();
        throw platform::Error("The FTP server keeps " + std::to_string(stored) + " of " + whole +
                              " bytes of the picture.");
    }
    if (OnWorkEnd)
        OnWorkEnd();
}

long TIdFTP::StoredSize(const std::string& url)
{
    // With no body, libcurl asks the file's SIZE and stops; a server without SIZE leaves the
    // length unknown (-1), and a file the server does not have is an error.
    CURL* curl = CurlOf(session_);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    Perform("Checking the stored picture");
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return static_cast<long>(length);
}

void TIdFTP::Disconnect()
{
    Close();
}

void TIdFTP::Close()
{
    if (session_) {
        curl_easy_cleanup(CurlOf(session_)); // says QUIT when the server is still there
        session_ = nullptr;
    }
}
