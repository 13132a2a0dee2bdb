#pragma once
// Small helpers for tests that work in the test's own prefix: registry values, files on
// Windows paths, and the host side of a Windows path for links and lnkinfo.
#include "Files.h"
#include "Prefix.h"
#include "Registry.h"
#include "WinPath.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fixture
{

// Every test of a program that includes this header starts in a prefix of its own (a fresh
// folder beside the one the test runner made), so that no test sees another's files or keys.
class FreshPrefixPerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        static const std::string base =
            std::getenv("KORVEL_PREFIX") ? std::getenv("KORVEL_PREFIX") : "/tmp/trovik-prefix";
        static std::atomic<int> next{0};
        const std::string folder = base + "-" + std::to_string(next++);
        std::filesystem::remove_all(folder);
        ::setenv("KORVEL_PREFIX", folder.c_str(), 1);
        platform::ResetPrefixForTests();
    }
};

inline const bool kFreshPrefixRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPrefixPerTest);
    return true;
}();

inline std::filesystem::path Host(const std::string& winPath)
{
    const auto host = platform::HostPath(winPath);
    if (!host)
        throw std::runtime_error("no host path for " + winPath);
    return *host;
}

inline void WriteFile(const std::string& winPath, const std::string& bytes)
{
    std::ofstream(Host(winPath), std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& winPath)
{
    std::ifstream in(Host(winPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void MakeFolders(const std::string& winPath)
{
    std::filesystem::create_directories(Host(winPath));
}

inline void SetValue(platform::RootKey root, const std::string& key, const std::string& name,
                     const std::string& value)
{
    platform::TRegistry registry(root);
    if (!registry.OpenKey(key, true))
        throw std::runtime_error("cannot open " + key);
    registry.WriteString(name, value);
}

inline std::string Value(platform::RootKey root, const std::string& key, const std::string& name)
{
    return platform::ReadRegistryString(root, key, name, "<missing>");
}

inline const std::string kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

inline std::string ShellFolder(const std::string& name)
{
    return platform::ReadRegistryString(platform::RootKey::CurrentUser, kShellFolders, name);
}

// Edits registry.reg directly, for states that the registry object cannot make (a missing key).
template <typename Edit> void RewriteRegistry(Edit edit)
{
    const auto file = platform::PrefixFolder() / "registry.reg";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    platform::RegistryStore store = platform::RegistryStore::Parse(text.str());
    edit(store);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << store.Serialize();
}

// Debian's lnkinfo on a link file: the value of one field of its report ("Local path",
// "Working directory"), or "<no field>".
inline std::string LnkInfoField(const std::string& linkWinPath, const std::string& field)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("lnkinfo"), {QString::fromStdString(Host(linkWinPath).string())});
    process.waitForFinished(60000);
    std::istringstream report(process.readAll().toStdString());
    for (std::string line; std::getline(report, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name == field)
            return line.substr(std::min(colon + 2, line.size()));
    }
    return "<no field>";
}

} // namespace fixture
