#pragma once
// Every entry below a host folder with what it holds, so that a test can tell file by file
// what a program changed.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fixture
{

// Relative path -> "file:<content>", "link:<target>", "folder" or "other". Links are recorded,
// never followed.
using TreeSnapshot = std::map<std::string, std::string>;

inline TreeSnapshot Snapshot(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    TreeSnapshot tree;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.lexically_relative(root).string();
        const auto status = fs::symlink_status(p, ec);
        if (fs::is_symlink(status)) {
            tree[name] = "link:" + fs::read_symlink(p, ec).string();
        } else if (fs::is_directory(status)) {
            tree[name] = "folder";
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(p, std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            tree[name] = "file:" + content.str();
        } else {
            tree[name] = "other";
        }
    }
    return tree;
}

// The relative paths whose entry differs between two snapshots (gone, new or changed).
inline std::set<std::string> Changed(const TreeSnapshot& before, const TreeSnapshot& after)
{
    std::set<std::string> changed;
    for (const auto& [name, what] : before) {
        const auto it = after.find(name);
        if (it == after.end() || it->second != what)
            changed.insert(name);
    }
    for (const auto& [name, what] : after)
        if (!before.count(name))
            changed.insert(name);
    return changed;
}

} // namespace fixture
