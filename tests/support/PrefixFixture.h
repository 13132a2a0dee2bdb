#pragma once
// For tests that work in the test's own prefix: every test of a program that includes this
// header starts in a fresh prefix and home folder of its own, so that no test sees another's
// files or keys; and helpers for registry values and shell links there.
#include "Files.h"
#include "HostFiles.h"
#include "Prefix.h"
#include "Registry.h"
#include "TempPrefix.h"
#include "WinPath.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fixture
{

// The prefix of the running test; the one before is removed when the next test starts.
class FreshPrefixPerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        prefix_.reset();
        prefix_ = std::make_unique<TempPrefix>();
    }
    std::unique_ptr<TempPrefix> prefix_;
};

inline const bool kFreshPrefixRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPrefixPerTest);
    return true;
}();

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
    platform::RegistryStore store = platform::RegistryStore::Parse(ReadHostBytes(file));
    edit(store);
    WriteHostFile(file, store.Serialize());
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
