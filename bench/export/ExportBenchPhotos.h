#pragma once
// What the in-process export benchmarks share: the camera-like photos and the phone screens
// they measure, the process's CPU clock, and a scratch folder of their own.
#include "CameraPhoto.h"
#include "WinPath.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace export_bench
{

struct Photo {
    const char* key;
    int w, h;
};
struct Screen {
    int w, h;
};

// Photos of 12, 48 and 200 megapixels, as phones take them.
inline constexpr Photo kPhotos[] = {
    {"12mp", 4000, 3000}, {"48mp", 8000, 6000}, {"200mp", 16320, 12240}};
// A 20:9 phone and a large one.
inline constexpr Screen kScreens[] = {{1080, 2400}, {1440, 3120}};

// The photo of that size (4:2:0, quality 90), made once under the user's cache folder.
inline std::filesystem::path CameraPhotoFile(const Photo& p)
{
    const std::string size = std::to_string(p.w) + "x" + std::to_string(p.h);
    return camera_photo::CachedFolder("camera-" + size + "-q90", 1, p.w, p.h) / "IMG_0001.JPG";
}

// ms of user and system time of every thread of the process.
inline double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A folder of this run's own for the exports, by host path and by Windows path.
struct ScratchFolder {
    std::filesystem::path Host;
    std::string Win;
};
inline ScratchFolder MakeScratchFolder(const std::string& stem)
{
    ScratchFolder folder;
    folder.Host = std::filesystem::temp_directory_path() / (stem + std::to_string(getpid()));
    std::filesystem::create_directories(folder.Host);
    folder.Win = platform::WinPathFromHost(folder.Host);
    return folder;
}

} // namespace export_bench
