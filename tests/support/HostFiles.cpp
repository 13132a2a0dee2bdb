#include "HostFiles.h"

#include "WinPath.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::filesystem::path Host(const std::string& winPath)
{
    const auto host = platform::HostPath(winPath);
    if (!host)
        throw std::runtime_error("no host path for " + winPath);
    return *host;
}

std::optional<std::string> ReadHostText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ReadHostBytes(const std::filesystem::path& file)
{
    return ReadHostText(file).value_or(std::string());
}

void WriteHostFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadWinFile(const std::string& winPath)
{
    return ReadHostBytes(Host(winPath));
}

void WriteWinFile(const std::string& winPath, const std::string& bytes)
{
    WriteHostFile(Host(winPath), bytes);
}

bool WinFileExists(const std::string& winPath)
{
    return std::filesystem::exists(Host(winPath));
}

void MakeWinFolders(const std::string& winPath)
{
    std::filesystem::create_directories(Host(winPath));
}

std::string NewWinFolder(const std::string& stem)
{
    static int counter = 0;
    const std::string folder = "C:\\TEMP\\" + stem + "-" + std::to_string(++counter) + "\\";
    MakeWinFolders(folder);
    return folder;
}
