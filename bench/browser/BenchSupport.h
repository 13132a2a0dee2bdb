#pragma once
// What the browser benchmarks share: a scratch prefix, photo-like JPEG files, clocks, medians
// and the resident memory of this process.
#include "Prefix.h"
#include "WinPath.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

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
    std::FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> grain(-12, 12);
    std::vector<JSAMPLE> row(size_t(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < w; ++x) {
            const int r = 128 + int(100 * std::sin(x * 0.0031 + y * 0.0017));
            const int g = 128 + int(90 * std::sin(y * 0.0043 - x * 0.0011));
            const int b = 128 + int(80 * std::cos((x + y) * 0.0023));
            row[size_t(x) * 3 + 0] = JSAMPLE(std::clamp(r + grain(rng), 0, 255));
            row[size_t(x) * 3 + 1] = JSAMPLE(std::clamp(g + grain(rng), 0, 255));
            row[size_t(x) * 3 + 2] = JSAMPLE(std::clamp(b + grain(rng), 0, 255));
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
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
