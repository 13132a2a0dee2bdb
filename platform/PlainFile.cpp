#include "PlainFile.h"

#include "Errors.h"
#include "HostFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

[[noreturn]] void Fail(const std::string& action, const std::string& winPath,
                       const std::string& cause)
{
    std::string message = "Cannot ";
    message.append(action).append(" \"").append(winPath).append("\": ").append(cause);
    throw Error(message);
}

const char* KindOf(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory:
        return "it is a folder";
    case std::filesystem::file_type::fifo:
        return "it is a pipe, not a file";
    case std::filesystem::file_type::socket:
        return "it is a socket, not a file";
    default:
        return "it is a device, not a file";
    }
}

} // namespace

PlainFile::PlainFile(const std::string& winPath) : winPath_(winPath)
{
    const auto host = HostPath(winPath);
    if (!host)
        Fail("open", winPath, "the drive does not exist");
    HostRead status = HostRead::Failed;
    int error = 0;
    auto found = std::filesystem::file_type::none;
    fd_ = OpenPlainHostFile(*host, status, error, &found);
    if (status == HostRead::Folder || status == HostRead::NotPlainFile)
        Fail("open", winPath, KindOf(found));
    if (fd_ < 0)
        Fail("open", winPath, std::strerror(error));
    struct stat st {
    };
    if (::fstat(fd_, &st) != 0) {
        const int cause = errno;
        ::close(fd_);
        Fail("open", winPath, std::strerror(cause));
    }
    size_ = st.st_size;
}

PlainFile::~PlainFile()
{
    if (stream_)
        std::fclose(stream_); // closes fd_ as well
    else if (fd_ >= 0)
        ::close(fd_);
}

std::FILE* PlainFile::Stream()
{
    if (!stream_) {
        stream_ = ::fdopen(fd_, "rb");
        if (!stream_)
            Fail("read", winPath_, std::strerror(errno));
    }
    return stream_;
}

std::string PlainFile::ReadAll()
{
    std::string content;
    if (size_ > 0)
        content.reserve(std::size_t(size_));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail("read", winPath_, std::strerror(errno));
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    return content;
}

std::string ReadPlainFile(const std::string& winPath)
{
    PlainFile file(winPath);
    return file.ReadAll();
}

void WritePlainFile(const std::string& winPath, std::string_view content)
{
    const auto host = HostPath(winPath);
    if (!host)
        Fail("write", winPath, "the drive does not exist");
    try {
        WriteHostFileAtomically(*host, content);
    } catch (const Error& e) {
        Fail("write", winPath, e.what()); // the reason alone: it names no host path
    }
}

} // namespace platform
