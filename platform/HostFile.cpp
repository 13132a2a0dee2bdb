#include "HostFile.h"

#include "Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

// Closes a descriptor and removes a temporary file unless the rename has taken it over.
struct TempFile {
    int fd = -1;
    std::string path;
    bool renamed = false;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty() && !renamed)
            ::unlink(path.c_str());
    }
};

[[noreturn]] void Fail(const std::string& what, int error)
{
    throw Error(what + ": " + std::strerror(error));
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

std::optional<std::string> ReadHostFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return content;
}

void WriteHostFileAtomically(const fs::path& file, std::string_view content, int newFileMode)
{
    // Write through a link to the file it names, so that the link itself stays in place.
    fs::path target = file;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        const fs::path resolved = fs::weakly_canonical(file, ec);
        if (!ec)
            target = resolved;
    }

    struct stat existing {
    };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        Fail("cannot replace a folder", EISDIR);

    TempFile temp;
    temp.path = target.string() + ".XXXXXX";
    temp.fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
    if (temp.fd < 0) {
        const int error = errno;
        temp.path.clear();
        Fail("cannot create a file in its folder", error);
    }

    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = mode_t(newFileMode) & ~mask;
    }
    if (::fchmod(temp.fd, mode) != 0)
        Fail("cannot set the file's mode", errno);
    if (!WriteAll(temp.fd, content))
        Fail("cannot write", errno);
    if (::fsync(temp.fd) != 0)
        Fail("cannot write", errno);
    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        Fail("cannot replace the file", errno);
    temp.renamed = true;
}

HostFileLock::HostFileLock(const fs::path& lockFile, bool exclusive)
{
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

HostFileLock::~HostFileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

} // namespace platform
