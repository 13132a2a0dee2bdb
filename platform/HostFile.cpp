#include "HostFile.h"

#include "Errors.h"

#include <algorithm>
#include <cctype>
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

fs::file_type TypeOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return fs::file_type::directory;
    if (S_ISFIFO(mode))
        return fs::file_type::fifo;
    if (S_ISSOCK(mode))
        return fs::file_type::socket;
    if (S_ISBLK(mode))
        return fs::file_type::block;
    return fs::file_type::character;
}

} // namespace

int OpenPlainHostFile(const fs::path& file, HostRead& status, int& error, fs::file_type* found)
{
    status = HostRead::Failed;
    error = 0;
    // O_NONBLOCK: opening a FIFO never waits for a writer; it is refused right after.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        status = (error == ENOENT || error == ENOTDIR) ? HostRead::Missing : HostRead::Failed;
        return -1;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        status = S_ISDIR(st.st_mode) ? HostRead::Folder : HostRead::NotPlainFile;
        if (found)
            *found = TypeOf(st.st_mode);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    status = HostRead::Ok;
    return fd;
}

HostFileText ReadPlainHostFile(const fs::path& file, FileTrust trust, std::size_t limit)
{
    HostFileText result;
    const int fd = OpenPlainHostFile(file, result.status, result.error);
    if (fd < 0)
        return result;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        result.status = HostRead::Failed;
        result.error = errno;
        return result;
    }
    if (trust == FileTrust::Ours && st.st_uid != ::geteuid()) {
        result.status = HostRead::NotOurs;
        return result;
    }
    const mode_t loose = trust == FileTrust::Ours        ? (S_IWGRP | S_IWOTH)
                         : trust == FileTrust::OwnerOnly ? (S_IRWXG | S_IRWXO)
                                                         : 0;
    if (st.st_mode & loose) {
        result.status = HostRead::OpenToOthers;
        return result;
    }

    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = HostRead::Failed;
            result.error = errno;
            result.text.clear();
            return result;
        }
        if (n == 0)
            break;
        if (result.text.size() + std::size_t(n) > limit) {
            result.status = HostRead::TooLarge;
            result.text.clear();
            return result;
        }
        result.text.append(buffer, std::size_t(n));
    }
    result.status = HostRead::Ok;
    return result;
}

std::string HostReadReason(const HostFileText& result)
{
    switch (result.status) {
    case HostRead::Ok:
        return "read";
    case HostRead::Missing:
        return "no such file";
    case HostRead::Folder:
        return "a folder, not a file";
    case HostRead::NotPlainFile:
        return "not a plain file (a pipe or device)";
    case HostRead::NotOurs:
        return "it belongs to another user";
    case HostRead::OpenToOthers:
        return "other users may change or read it";
    case HostRead::TooLarge:
        return "the file is too large";
    case HostRead::Failed:
        break;
    }
    return result.error ? std::strerror(result.error) : "it cannot be read";
}

std::optional<std::string> ReadHostFile(const fs::path& file)
{
    HostFileText result = ReadPlainHostFile(file);
    if (result.status == HostRead::NotPlainFile) {
        std::string message = file.string();
        message += ": ";
        message += HostReadReason(result);
        throw Error(message);
    }
    if (result.status != HostRead::Ok)
        return std::nullopt;
    return std::move(result.text);
}

namespace
{

// Writes `content` into a new file made from `tempTemplate` (ending in "XXXXXX") and renames it
// onto `file`. The rename replaces whatever name stands there, a link included, and never the
// file a link names. The temporary file stays 0600 until its content is complete, so that a
// write killed half way leaves nothing that others may read or that runs.
void ReplaceHostFile(const fs::path& file, std::string tempTemplate, std::string_view content,
                     mode_t mode)
{
    TempFile temp;
    temp.path = std::move(tempTemplate);
    temp.fd = ::mkostemp(temp.path.data(), O_CLOEXEC); // made with mode 0600
    if (temp.fd < 0) {
        const int error = errno;
        temp.path.clear();
        Fail("cannot create a file in its folder", error);
    }
    if (!WriteAll(temp.fd, content))
        Fail("cannot write", errno);
    if (::fchmod(temp.fd, mode) != 0)
        Fail("cannot set the file's mode", errno);
    if (::fsync(temp.fd) != 0)
        Fail("cannot write", errno);
    if (::rename(temp.path.c_str(), file.c_str()) != 0)
        Fail("cannot replace the file", errno);
    temp.renamed = true;
}

// What stands at `file` itself, links not followed; nullopt when nothing does. A folder is
// refused: the rename would fail on it anyway, with a less clear reason.
std::optional<struct stat> ExistingEntry(const fs::path& file)
{
    struct stat existing {
    };
    if (::lstat(file.c_str(), &existing) != 0)
        return std::nullopt;
    if (S_ISDIR(existing.st_mode))
        Fail("cannot replace a folder", EISDIR);
    return existing;
}

mode_t Masked(int mode)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(mode) & ~mask;
}

} // namespace

void WriteHostFileAtomically(const fs::path& file, std::string_view content, int newFileMode)
{
    // A plain file keeps its mode; a link is replaced by the new file, so that nothing is ever
    // written into the file it names, and the new file gets the mode of a new one.
    const auto existing = ExistingEntry(file);
    const mode_t mode =
        existing && S_ISREG(existing->st_mode) ? existing->st_mode & 07777 : Masked(newFileMode);
    ReplaceHostFile(file, file.string() + ".XXXXXX", content, mode);
}

void WriteHostFileWithMode(const fs::path& file, std::string_view content, int mode)
{
    ExistingEntry(file);
    ReplaceHostFile(
        file, (file.parent_path() / LeftoverPrefix(file.filename().string())).string() + "XXXXXX",
        content, mode_t(mode) & 07777);
}

std::string LeftoverPrefix(const std::string& fileName)
{
    return "." + fileName + ".korvel-";
}

bool IsLeftoverOf(const std::string& candidate, const std::string& fileName)
{
    const std::string prefix = LeftoverPrefix(fileName);
    constexpr std::size_t kRandomChars = 6; // what mkostemp puts in place of "XXXXXX"
    if (candidate.size() != prefix.size() + kRandomChars || candidate.rfind(prefix, 0) != 0)
        return false;
    return std::all_of(candidate.begin() + prefix.size(), candidate.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

void WriteOwnerOnlyHostFile(const fs::path& file, std::string_view content)
{
    ReplaceHostFile(file, file.string() + ".XXXXXX", content, S_IRUSR | S_IWUSR);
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
