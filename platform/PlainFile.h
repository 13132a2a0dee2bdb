#pragma once
// Plain files named by Windows paths, for the readers of outside files (pictures above all):
// opened without blocking, so that a pipe or a device that carries a picture's name gives an
// error instead of hanging the window, and written whole or not at all.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform
{

// A plain file open for reading. Raises platform::Error naming the file when there is nothing
// to open, when it is a folder, a pipe, a socket or a device, or when it cannot be read.
class PlainFile
{
public:
    explicit PlainFile(const std::string& winPath);
    ~PlainFile();
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    const std::string& WinPath() const { return winPath_; }
    std::int64_t Size() const { return size_; }
    // The open descriptor, for readers that take one; it stays owned by this object.
    int Descriptor() const { return fd_; }
    // A stdio stream over the file, made at the first call and closed with the object.
    std::FILE* Stream();
    // Everything from the current position to the end.
    std::string ReadAll();

private:
    std::string winPath_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    std::int64_t size_ = 0;
};

// The whole content of a plain file; raises platform::Error as PlainFile does.
std::string ReadPlainFile(const std::string& winPath);

// Replaces the file's content at once (a temporary file beside it, then a rename), so that it
// is complete or not there at all. Raises platform::Error naming the file and the reason.
void WritePlainFile(const std::string& winPath, std::string_view content);

} // namespace platform
