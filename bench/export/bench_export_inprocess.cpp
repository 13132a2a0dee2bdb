// Step 5's render and export in one process, so that the wizard's own work is timed and not a
// process start-up: camera-like photos of 12, 48 and 200 megapixels (4:2:0, quality 90) for
// screens of 1080 x 2400 and 1440 x 3120, against, in the same process and on the same file,
//   - libvips's C API: vips_thumbnail to the screen's size, then a JPEG save at quality 90;
//   - the floor: libjpeg-turbo decoding at the DCT scale the render takes, every row, plus the
//     encoding of the canvas at quality 90.
// Times are CPU time (user + system, every thread) of the work, which other work on the
// machine disturbs less than wall time; wall medians are printed beside them. The peak memory
// of the 200-megapixel export is that of a process of its own that does only it (VmHWM).
//
//   bench_export_inprocess [runs]   (the photos are made once under ~/.cache/trovik-bench)

// GLib names members "signals", which Qt's headers make a keyword: libvips comes first.
#include <vips/vips.h>

#include "CanvasRender.h"
#include "ExportBenchPhotos.h"
#include "ExportFiles.h"
#include "FitToScreen.h"
#include "JpegDecode.h"
#include "PeakMemory.h"
#include "WinPath.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fs = std::filesystem;

namespace
{

struct Cost {
    double Cpu = 0;  // ms of user + system time of every thread
    double Wall = 0; // ms
};

template <class Work> Cost Time(Work work)
{
    const double cpu = export_bench::CpuMs();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {export_bench::CpuMs() - cpu,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count()};
}

double Median(std::vector<Cost> v, double Cost::*part)
{
    std::sort(v.begin(), v.end(), [&](const Cost& a, const Cost& b) { return a.*part < b.*part; });
    return v[v.size() / 2].*part;
}

// What the wizard does at step 5: the canvas, then its BMP and its JPEG.
void Export(const std::string& winPhoto, int width, int height, const std::string& winFolder)
{
    const QImage canvas = RenderPictureCanvas(winPhoto, width, height);
    SaveBmp(canvas, winFolder + "\\export.bmp");
    SaveJpeg(canvas, winFolder + "\\export.jpg");
}

void Vips(const fs::path& photo, int width, int height, const fs::path& out)
{
    VipsImage* thumb = nullptr;
    if (vips_thumbnail(photo.c_str(), &thumb, width, "height", height, nullptr) != 0 ||
        vips_jpegsave(thumb, out.c_str(), "Q", 90, nullptr) != 0) {
        std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
        std::exit(1);
    }
    g_object_unref(thumb);
}

// libjpeg-turbo's least: every row of the photo decoded at 1/denom, and the canvas encoded.
void Floor(const fs::path& photo, int denom, const QImage& canvas, const fs::path& out)
{
    std::FILE* in = std::fopen(photo.c_str(), "rb");
    jpeg_decompress_struct d;
    jpeg_error_mgr errors;
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, in);
    jpeg_read_header(&d, TRUE);
    d.scale_num = 1;
    d.scale_denom = unsigned(denom);
    jpeg_start_decompress(&d);
    std::vector<JSAMPLE> row(std::size_t(d.output_width) * std::size_t(d.output_components));
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&d, &r, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(in);

    std::FILE* file = std::fopen(out.c_str(), "wb");
    jpeg_compress_struct c;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(canvas.width());
    c.image_height = JDIMENSION(canvas.height());
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < canvas.height(); ++y) {
        JSAMPROW r = const_cast<JSAMPLE*>(canvas.constScanLine(y));
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

} // namespace

int main(int argc, char** argv)
{
    // One export and nothing else, for its peak memory.
    if (argc == 6 && std::string(argv[1]) == "--peak") {
        Export(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
        std::printf("%.1f\n", PeakResidentMb());
        return 0;
    }
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    vips_cache_set_max(0); // every run does its work again
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const export_bench::ScratchFolder scratch = export_bench::MakeScratchFolder("trovik-inproc-");
    const fs::path& dir = scratch.Host;
    const std::string& winDir = scratch.Win;
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    double export12 = 0, export200 = 0, vips200 = 0, floor200 = 0, peak200 = 0;
    std::printf("%-7s %-10s %-26s %9s %9s %9s\n", "photo", "screen", "contender", "cpu ms",
                "wall ms", "vs vips");
    for (const export_bench::Photo& p : export_bench::kPhotos) {
        const fs::path photo = export_bench::CameraPhotoFile(p);
        const std::string winPhoto = platform::WinPathFromHost(photo);
        for (const export_bench::Screen& s : export_bench::kScreens) {
            const std::string geometry = std::to_string(s.w) + "x" + std::to_string(s.h);
            const QImage canvas = RenderPictureCanvas(winPhoto, s.w, s.h);
            const auto fit = FitPictureToCanvas(s.w, s.h, p.w, p.h);
            const int denom = CoveringJpegScaleDenom(p.w, p.h, fit->Rect.Width, fit->Rect.Height);
            // Once each to warm the file cache.
            Export(winPhoto, s.w, s.h, winDir);
            Vips(photo, s.w, s.h, dir / "vips.jpg");
            Floor(photo, denom, canvas, dir / "floor.jpg");
            std::vector<Cost> ours, vips, floor;
            for (int i = 0; i < runs; ++i) {
                ours.push_back(Time([&] { Export(winPhoto, s.w, s.h, winDir); }));
                vips.push_back(Time([&] { Vips(photo, s.w, s.h, dir / "vips.jpg"); }));
                floor.push_back(Time([&] { Floor(photo, denom, canvas, dir / "floor.jpg"); }));
            }
            const double vipsCpu = Median(vips, &Cost::Cpu);
            const auto line = [&](const std::string& name, const std::vector<Cost>& c) {
                std::printf("%-7s %-10s %-26s %9.1f %9.1f %9.2f\n", p.key, geometry.c_str(),
                            name.c_str(), Median(c, &Cost::Cpu), Median(c, &Cost::Wall),
                            Median(c, &Cost::Cpu) / vipsCpu);
            };
            line("Trovik step 5 export", ours);
            line("vips_thumbnail + jpegsave", vips);
            line("floor 1/" + std::to_string(denom) + " decode + encode", floor);
            if (s.w == 1440) {
                if (std::string(p.key) == "12mp")
                    export12 = Median(ours, &Cost::Cpu);
                if (std::string(p.key) == "200mp") {
                    export200 = Median(ours, &Cost::Cpu);
                    vips200 = vipsCpu;
                    floor200 = Median(floor, &Cost::Cpu);
                    const std::string command = "'" + self + "' --peak '" + winPhoto + "' " +
                                                std::to_string(s.w) + " " + std::to_string(s.h) +
                                                " '" + winDir + "'";
                    if (std::FILE* peak = popen(command.c_str(), "r")) {
                        if (std::fscanf(peak, "%lf", &peak200) != 1)
                            peak200 = 0;
                        pclose(peak);
                    }
                }
            }
        }
        std::fflush(stdout);
    }
    std::printf("medians of %d runs, CPU time, all in this process; peak of the 200 MP export "
                "for 1440 x 3120 in a process of its own\n",
                runs);
    fs::remove_all(dir);
    std::printf("export_ms_12mp=%.0f export_ms_200mp=%.0f vips_ms_200mp=%.0f floor_ms_200mp=%.0f "
                "peak_rss_mb_200mp=%.0f\n",
                export12, export200, vips200, floor200, peak200);
    return 0;
}
