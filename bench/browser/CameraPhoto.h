#pragma once
// Camera-like test photos: what a phone or compact camera writes. Baseline JPEG, quality 90,
// chroma at half width and half height (4:2:0), and content with the detail and sensor noise
// of a photo: soft shapes with sharp borders, texture at several scales, grain in every pixel.
// Made from a seed, so the same seed gives the same file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace camera_photo
{

// A small, fast random source (xorshift); good enough for pictures.
class Random
{
public:
    explicit Random(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return std::uint32_t(s_ >> 16);
    }

private:
    std::uint64_t s_;
};

// Value noise of one scale: random values on a grid `cell` pixels apart, blended in between.
class Octave
{
public:
    Octave(int width, int height, int cell, int amplitude, Random& random)
        : cell_(cell), columns_(width / cell + 2), rows_(height / cell + 2)
    {
        grid_.resize(std::size_t(columns_) * rows_);
        for (int& v : grid_)
            v = int(random.Next() % (2 * amplitude + 1)) - amplitude;
        line_.resize(columns_);
        column_.resize(width);
        fraction_.resize(width);
        for (int x = 0; x < width; ++x) {
            column_[x] = x / cell;
            fraction_[x] = (x % cell) * 256 / cell;
        }
    }
    // Blends the grid rows around `y` into one line of lattice values.
    void StartRow(int y)
    {
        const int gy = y / cell_;
        const int fy = (y % cell_) * 256 / cell_;
        for (int gx = 0; gx < columns_; ++gx) {
            const int a = grid_[std::size_t(gy) * columns_ + gx];
            const int b = grid_[std::size_t(gy + 1) * columns_ + gx];
            line_[gx] = a * 256 + (b - a) * fy;
        }
    }
    int At(int x) const
    {
        const int gx = column_[x];
        const int fx = fraction_[x];
        const int a = line_[gx], b = line_[gx + 1];
        return (a + ((b - a) >> 8) * fx) >> 8;
    }

private:
    int cell_, columns_, rows_;
    std::vector<int> grid_;
    std::vector<int> line_;
    std::vector<int> column_, fraction_; // per x: the grid column and how far past it
};

inline void Write(const std::filesystem::path& file, int width, int height, std::uint64_t seed)
{
    Random random(seed);
    // Brightness: broad shapes down to fine texture. Colour: broad only, as in a photo.
    std::vector<Octave> light;
    light.emplace_back(width, height, 700, 70, random);
    light.emplace_back(width, height, 160, 35, random);
    light.emplace_back(width, height, 37, 18, random);
    light.emplace_back(width, height, 9, 16, random);
    light.emplace_back(width, height, 3, 16, random);
    Octave shapes(width, height, 300, 100, random);
    Octave red(width, height, 520, 45, random);
    Octave blue(width, height, 410, 45, random);

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo); // YCbCr with 2 x 2 luma sampling: 4:2:0
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (Octave& o : light)
            o.StartRow(y);
        shapes.StartRow(y);
        red.StartRow(y);
        blue.StartRow(y);
        for (int x = 0; x < width; ++x) {
            int l = 120;
            for (const Octave& o : light)
                l += o.At(x);
            l += shapes.At(x) > 0 ? 35 : -35; // the sharp border of an object
            const int r = red.At(x), b = blue.At(x);
            // Sensor grain: about +-15 in brightness, a little in colour.
            const std::uint32_t n = random.Next();
            const int grain = int(n & 15) + int((n >> 4) & 15) - 15;
            const int tint = int((n >> 8) & 3) - 1;
            row[std::size_t(x) * 3 + 0] = JSAMPLE(std::clamp(l + r + grain + tint, 0, 255));
            row[std::size_t(x) * 3 + 1] = JSAMPLE(std::clamp(l - (r + b) / 2 + grain, 0, 255));
            row[std::size_t(x) * 3 + 2] = JSAMPLE(std::clamp(l + b + grain - tint, 0, 255));
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + file.string());
}

// A folder of `count` such photos of width x height, made once and kept under the user's cache
// folder for later runs. Returns the folder.
inline std::filesystem::path CachedFolder(const std::string& name, int count, int width, int height)
{
    namespace fs = std::filesystem;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path root =
        cache && *cache ? fs::path(cache) : fs::path(home ? home : "/tmp") / ".cache";
    const fs::path folder = root / "trovik-bench" / name;
    const fs::path done = folder / ".complete";
    if (fs::exists(done))
        return folder;
    fs::create_directories(folder);
    std::printf("Making %d camera-like photos of %d x %d in %s (once) ...\n", count, width, height,
                folder.c_str());
    std::fflush(stdout);
    for (int i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "IMG_%04d.JPG", i + 1);
        Write(folder / file, width, height, std::uint64_t(i + 1));
    }
    std::FILE* mark = std::fopen(done.c_str(), "w");
    if (mark)
        std::fclose(mark);
    return folder;
}

} // namespace camera_photo
