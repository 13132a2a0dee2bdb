// The wallpaper's render and export as a process of its own, as the other tools are run:
// decode, fit, canvas, BMP, JPEG, from the photo file to the files beside the program. On
// camera-like photos of 12 and 24 megapixels (4:2:0, quality 90) and two screens, against
//   - libvips in one process (`vips thumbnail`: it fits the picture and pads nothing),
//   - ImageMagick with the `jpeg:size` hint, so that it decodes no more than it needs,
//   - the floor: one full djpeg decode of the photo plus one cjpeg encode of the canvas.
// Every contender pays its own process start-up. Times are CPU time (user + system) of the
// process, which other work on the machine disturbs less than wall time; wall medians beside.
//
//   bench_export_process [runs]        (the photos are made once under ~/.cache/trovik-bench)
//   bench_export_process --stages PHOTO WIDTH HEIGHT FOLDER   (Windows paths; where it goes)
// The product's export is timed twice: with its JPEG made from the canvas in memory, and with it
// made from the BMP read back from its file, as it was made before (the same files).
#include "CameraPhoto.h"
#include "CanvasRender.h"
#include "ExportFiles.h"
#include "SYS_KORVEL.h"
#include "WinPath.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace
{

struct Cost {
    double Cpu = 0;  // ms of user + system time
    double Wall = 0; // ms
    Cost operator+(const Cost& o) const { return {Cpu + o.Cpu, Wall + o.Wall}; }
};

double Ms(const timeval& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

Cost Run(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {Ms(usage.ru_utime) + Ms(usage.ru_stime), wall};
}

double Median(std::vector<Cost> v, double Cost::*part)
{
    std::sort(v.begin(), v.end(), [&](const Cost& a, const Cost& b) { return a.*part < b.*part; });
    return v[v.size() / 2].*part;
}

// The product's own work for one wallpaper, as step 5 does it: the JPEG from the canvas in
// memory, or (readBack) from the BMP read back from its file, as it was made before.
void Export(const std::string& picture, int width, int height, const std::string& folder,
            bool readBack)
{
    const QImage canvas = RenderPictureCanvas(picture, width, height);
    const std::string bmp = folder + "\\bench.bmp";
    SaveBmp(canvas, bmp);
    if (readBack)
        ConvertBmpToJpeg(bmp);
    else
        SaveJpeg(canvas, folder + "\\bench.jpg");
}

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Where the time of one export goes, in this process: the render, the BMP, the JPEG.
void Stages(const std::string& picture, int width, int height, const std::string& folder)
{
    std::vector<Cost> render, bmp, readBack, jpeg;
    for (int i = 0; i < 9; ++i) {
        double t = ProcessCpuMs();
        const QImage canvas = RenderPictureCanvas(picture, width, height);
        render.push_back({ProcessCpuMs() - t, 0});
        t = ProcessCpuMs();
        SaveBmp(canvas, folder + "\\bench.bmp");
        bmp.push_back({ProcessCpuMs() - t, 0});
        t = ProcessCpuMs();
        ConvertBmpToJpeg(folder + "\\bench.bmp");
        readBack.push_back({ProcessCpuMs() - t, 0});
        t = ProcessCpuMs();
        SaveJpeg(canvas, folder + "\\bench.jpg");
        jpeg.push_back({ProcessCpuMs() - t, 0});
    }
    std::printf("render %.1f ms, BMP written %.1f ms, JPEG written from the canvas %.1f ms "
                "(from the BMP read back %.1f ms) (cpu, medians of 9)\n",
                Median(render, &Cost::Cpu), Median(bmp, &Cost::Cpu), Median(jpeg, &Cost::Cpu),
                Median(readBack, &Cost::Cpu));
}

} // namespace

int main(int argc, char** argv)
{
    // One export in a process of its own.
    if (argc == 6 && (std::string(argv[1]) == "--one" || std::string(argv[1]) == "--read-back")) {
        Export(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5],
               std::string(argv[1]) == "--read-back");
        return 0;
    }
    if (argc == 6 && std::string(argv[1]) == "--stages") {
        Stages(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path dir = fs::temp_directory_path() / ("trovik-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    struct Photo {
        const char* label;
        int w, h;
    };
    struct Screen {
        int w, h;
    };
    std::printf("%-8s %-10s %-22s %9s %9s %9s\n", "photo", "screen", "contender", "cpu ms",
                "wall ms", "cpu ratio");
    for (const Photo p : {Photo{"12 MP", 4000, 3000}, Photo{"24 MP", 6000, 4000}}) {
        const std::string size = std::to_string(p.w) + "x" + std::to_string(p.h);
        const fs::path photo =
            camera_photo::CachedFolder("camera-" + size + "-q90", 1, p.w, p.h) / "IMG_0001.JPG";
        const std::string winPhoto = platform::WinPathFromHost(photo);
        for (const Screen s : {Screen{1080, 2400}, Screen{176, 208}}) {
            const std::string geometry = std::to_string(s.w) + "x" + std::to_string(s.h);
            // The floor encodes the product's own canvas, so that it writes the same pixels.
            const fs::path ppm = dir / ("canvas-" + geometry + ".ppm");
            RenderPictureCanvas(winPhoto, s.w, s.h)
                .save(QString::fromStdString(ppm.string()), "PPM");
            const std::vector<std::string> ours = {self,
                                                   "--one",
                                                   winPhoto,
                                                   std::to_string(s.w),
                                                   std::to_string(s.h),
                                                   platform::WinPathFromHost(dir)};
            const std::vector<std::string> magick = {
                "/usr/bin/convert", "-define", "jpeg:size=" + geometry,
                photo.string(),     "-sample", geometry,
                "-background",      "white",   "-gravity",
                "center",           "-extent", geometry,
                "-quality",         "90",      (dir / "magick.jpg").string()};
            const std::vector<std::string> vips = {"vips",
                                                   "thumbnail",
                                                   photo.string(),
                                                   (dir / "vips.jpg").string() + "[Q=90]",
                                                   std::to_string(s.w),
                                                   "--height",
                                                   std::to_string(s.h)};
            const std::vector<std::string> djpeg = {"djpeg", "-outfile", "/dev/null",
                                                    photo.string()};
            const std::vector<std::string> cjpeg = {
                "cjpeg", "-quality", "90", "-outfile", (dir / "floor.jpg").string(), ppm.string()};
            // Once each to warm the file cache.
            std::vector<std::string> oursReadBack = ours;
            oursReadBack[1] = "--read-back";
            Run(ours), Run(oursReadBack), Run(magick), Run(vips), Run(djpeg), Run(cjpeg);
            std::vector<Cost> t, r, m, v, f;
            for (int i = 0; i < runs; ++i) {
                t.push_back(Run(ours));
                r.push_back(Run(oursReadBack));
                m.push_back(Run(magick));
                v.push_back(Run(vips));
                f.push_back(Run(djpeg) + Run(cjpeg));
            }
            const double floor = Median(f, &Cost::Cpu);
            const auto line = [&](const char* name, const std::vector<Cost>& c) {
                std::printf("%-8s %-10s %-22s %9.1f %9.1f %9.2f\n", p.label, geometry.c_str(), name,
                            Median(c, &Cost::Cpu), Median(c, &Cost::Wall),
                            Median(c, &Cost::Cpu) / floor);
            };
            line("Trovik (own process)", t);
            line("Trovik, BMP read back", r);
            line("vips thumbnail", v);
            line("ImageMagick jpeg:size", m);
            line("djpeg + cjpeg (floor)", f);
            std::printf("%-8s %-10s Trovik is %.2fx the floor; ImageMagick %.2fx and vips %.2fx "
                        "Trovik's time\n",
                        p.label, geometry.c_str(), Median(t, &Cost::Cpu) / floor,
                        Median(m, &Cost::Cpu) / Median(t, &Cost::Cpu),
                        Median(v, &Cost::Cpu) / Median(t, &Cost::Cpu));
        }
    }
    std::printf("medians of %d runs; every contender is a process of its own\n", runs);
    fs::remove_all(dir);
    return 0;
}
