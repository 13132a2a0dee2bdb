#pragma once
// A fresh prefix and home folder of their own, made by the constructor and removed by the
// destructor, which also puts back the prefix, home and current folder that were there before.
#include "HostFiles.h"
#include "Prefix.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

class TempPrefix
{
public:
    // With `withUserPictures` the home folder holds a Pictures folder.
    explicit TempPrefix(bool withUserPictures = false);
    ~TempPrefix();
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Prefix() const { return root_ / "prefix"; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path DriveC() const;

    // Writes a file below drive C (relative host path with '/'), making its folders.
    std::filesystem::path Write(const std::string& relative,
                                const std::string& content = "x") const;

private:
    std::filesystem::path root_, oldCwd_;
    std::string oldHome_, oldPrefix_;
};
