#pragma once
// Host-side file helpers inside the layer: plain-file reads that never block, atomic rewrites
// and the prefix's file lock. Nothing above the layer uses host paths.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

inline constexpr const char* kRegistryFileName = "registry.reg";
inline constexpr const char* kPrefixLockName = "registry.lock";
inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";

// Who else may touch a file before the layer believes what it says.
enum class FileTrust {
    Anyone,    // any plain file
    Ours,      // owned by this user, writable by nobody else (the registry)
    OwnerOnly, // no permission at all for group or others (secrets)
};

// The outcome of reading a plain host file.
enum class HostRead {
    Ok,
    Missing,      // no such file (or a folder on the way is missing)
    Folder,       // a folder stands there
    NotPlainFile, // a FIFO, device or socket: refused before anything is read
    NotOurs,      // FileTrust::Ours: another user owns it
    OpenToOthers, // writable (Ours) or usable at all (OwnerOnly) by group or others
    TooLarge,     // longer than the reader's limit
    Failed,       // the system refused; `error` holds its errno
};

struct HostFileText {
    HostRead status = HostRead::Failed;
    std::string text;
    int error = 0;
};

// Opens a plain file for reading and never blocks: the open itself does not wait (O_NONBLOCK)
// and anything but a plain file is closed again unread. Links are followed. Gives the
// descriptor in blocking mode, or -1 with `status` telling why; `found`, when given, is set to
// the kind of what stands there (a folder, a FIFO, a socket, a device) when it is refused.
int OpenPlainHostFile(const std::filesystem::path& file, HostRead& status, int& error,
                      std::filesystem::file_type* found = nullptr);

// The whole plain file, checked against `trust`, read only up to `limit` bytes.
HostFileText ReadPlainHostFile(const std::filesystem::path& file,
                               FileTrust trust = FileTrust::Anyone,
                               std::size_t limit = std::size_t(-1));

// A short reason for a failed read, for error messages ("not a plain file (a pipe or device)").
std::string HostReadReason(const HostFileText& result);

// The whole file; nullopt when it is missing, a folder, or cannot be read. Raises
// platform::Error naming the file when it is a FIFO, device or socket, so that no reader ever
// blocks on one or takes it for an empty file.
std::optional<std::string> ReadHostFile(const std::filesystem::path& file);

// Replaces the file's content at once: a temporary file beside it, then a rename. An existing
// plain file keeps its mode. A link at `file` is replaced by the new file itself: nothing is
// ever written into the file a link names. Raises platform::Error with the system's reason.
void WriteHostFileAtomically(const std::filesystem::path& file, std::string_view content,
                             int newFileMode = 0666);

// Like WriteHostFileAtomically, but the file is always left with exactly `mode`, and the
// temporary file is hidden and named by LeftoverPrefix, so that one left by a killed writer can
// be found again and swept.
void WriteHostFileWithMode(const std::filesystem::path& file, std::string_view content, int mode);

// The start of the temporary name that WriteHostFileWithMode uses for `fileName`
// (".<name>.korvel-"), six random letters or digits follow it.
std::string LeftoverPrefix(const std::string& fileName);

// Whether `candidate`, a name in the same folder, is such a temporary file of `fileName`.
bool IsLeftoverOf(const std::string& candidate, const std::string& fileName);

// Like WriteHostFileAtomically, but the file is always left with mode 0600, and it has that
// mode from the moment it is made: no other account ever sees its content.
void WriteOwnerOnlyHostFile(const std::filesystem::path& file, std::string_view content);

// An flock on a lock file, held for the object's life (shared or exclusive). A lock file that
// cannot be opened leaves the object unlocked; Locked() tells.
class HostFileLock
{
public:
    HostFileLock(const std::filesystem::path& lockFile, bool exclusive);
    ~HostFileLock();
    HostFileLock(const HostFileLock&) = delete;
    HostFileLock& operator=(const HostFileLock&) = delete;
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform
