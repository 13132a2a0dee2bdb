#pragma once
// What the browser benchmarks share: a scratch prefix, photo-like JPEG files, clocks, medians
// and the resident memory of this process.
#include "ExportFiles.h"
#include "Prefix.h"
#include "WinPath.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A scratch folder with its own prefix, so that drive C is ours; removed at the end.
class BenchPlace
{
public:
    BenchPlace()
    {
        std::string tmpl = (fs::temp_directory_path() / "trovik-bench.XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        ::setenv("KORVEL_PREFIX", (root_ / "prefix").c_str(), 1);
        platform::ResetPrefixForTests();
    }
    ~BenchPlace()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A folder on drive C: its host path; WinPathFromHost gives its Windows path.
    fs::path Folder(const std::string& name) const
    {
        const fs::path p = platform::PrefixFolder() / "drive_c" / name;
        fs::create_directories(p);
        return p;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// A photo-like JPEG: smooth colour fields with fine grain, at quality 90 as a camera writes.
inline void WritePhoto(const fs::path& file, int w, int h)
{
    QImage photo(w, h, QImage::Format_RGB32);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = 128 + int(100 * std::sin(x * 0.0031 + y * 0.0017));
            const int g = 128 + int(90 * std::sin(y * 0.0043 - x * 0.0011));
            const int b = 128 + int(80 * std::cos((x + y) * 0.0023));
            const int gr = std::clamp(r + grain(rng), 0, 255);
            const int gg = std::clamp(g + grain(rng), 0, 255);
            row[x] = qRgb(gr, gg, std::clamp(b + grain(rng), 0, 255));
        }
    }
    const QByteArray jpeg = EncodeJpeg(photo);
    std::ofstream(file, std::ios::binary).write(jpeg.constData(), jpeg.size());
}

inline double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// CPU time of this thread in ms: less shaken than wall time when other work shares the cores.
inline double CpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// VmRSS of this process in MiB.
inline double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// Before the QApplication: no screen needed, unless one is asked for.
inline void PrepareBenchApp()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}
