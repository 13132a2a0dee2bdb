#include "PlainFile.h"

#include "Errors.h"
#include "HostFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is a device, not a file";
}

} // namespace

PlainFile::PlainFile(const std::string& winPath) : winPath_(winPath)
{
    const auto host = HostPath(winPath);
    if (!host)
        Fail("open", winPath, "the drive does not exist");
    // Without O_NONBLOCK the open of a pipe waits for a writer that may never come.
    fd_ = ::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        Fail("open", winPath, std::strerror(errno));
    struct stat st {
    };
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        Fail("open", winPath, std::strerror(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        Fail("open", winPath, KindOf(st.st_mode));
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
