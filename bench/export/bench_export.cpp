// Render and export of a large JPEG (decode, fit, BMP, JPEG; by default 4000 x 2880, the largest
// the render takes) onto a modern phone's and an old phone's screen, against ImageMagick, libvips
// and the floor of one full djpeg decode plus one cjpeg encode of the canvas. Every contender runs
// as its own process on the same file; the median of several runs is printed, with the ratios, from
// one run of this program. Times are CPU time (user + system) of the process, which a busy machine
// disturbs far less than wall-clock time; the wall-clock medians are printed beside them.
//
//   bench_export [runs] [WIDTHxHEIGHT]   (KORVEL_PREFIX may point at a scratch prefix)
#include "CanvasRender.h"
#include "ExportFiles.h"
#include "SYS_KORVEL.h"
#include "WinPath.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Ms(const timeval& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// Runs a program with its output thrown away.
Cost Run(const std::vector<std::string>& command, const char* stdoutFile = "/dev/null")
{
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
    const Cost cost{Ms(usage.ru_utime) + Ms(usage.ru_stime), MsSince(start)};
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return cost;
}

double Median(std::vector<Cost> v, double Cost::*part)
{
    std::sort(v.begin(), v.end(), [&](const Cost& a, const Cost& b) { return a.*part < b.*part; });
    return v[v.size() / 2].*part;
}

// The product's own work for one wallpaper, as RenderPreview does it.
void Export(const std::string& picture, int width, int height, const std::string& folder)
{
    const QImage canvas = RenderPictureCanvas(picture, width, height);
    const std::string bmp = folder + "\\bench.bmp";
    SaveBmp(canvas, bmp);
    ConvertBmpToJpeg(bmp);
}

std::string Win(const fs::path& host)
{
    return platform::WinPathFromHost(host);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--one") { // one export in a process of its own
        Export(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The largest photo the render takes (the card's "Too large" limit), unless told otherwise.
    int photoW = 4000, photoH = 2880;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &photoW, &photoH) != 2) {
        std::fprintf(stderr, "usage: bench_export [runs] [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::string photoSize = std::to_string(photoW) + "x" + std::to_string(photoH);

    const fs::path dir = fs::temp_directory_path() / ("trovik-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path photo = dir / "photo.jpg";
    std::printf("Making a %s photo-like JPEG ...\n", photoSize.c_str());
    std::fflush(stdout);
    Run({"/usr/bin/convert", "-seed", "7", "-size", "1500x1000", "plasma:fractal", "-resize",
         photoSize + "!", "-attenuate", "0.4", "+noise", "Gaussian", "-quality", "92",
         photo.string()});
    std::printf("photo: %.1f MB\n\n", double(fs::file_size(photo)) / 1e6);

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1080, 2400}, Size{176, 208}}) {
        const std::string geometry = std::to_string(s.w) + "x" + std::to_string(s.h);
        // The canvas as a PPM for cjpeg: the product's own canvas, so the floor encodes the
        // same pixels.
        const QImage canvas = RenderPictureCanvas(Win(photo), s.w, s.h);
        const fs::path ppm = dir / ("canvas-" + geometry + ".ppm");
        canvas.save(QString::fromStdString(ppm.string()), "PPM");

        std::vector<Cost> inProcess, ours, magick, vips, floor;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu = ProcessCpuMs();
            Export(Win(photo), s.w, s.h, Win(dir));
            inProcess.push_back({ProcessCpuMs() - cpu, MsSince(start)});
            ours.push_back(Run(
                {self, "--one", Win(photo), std::to_string(s.w), std::to_string(s.h), Win(dir)}));
            magick.push_back(Run({"/usr/bin/convert", photo.string(), "-sample", geometry,
                                  "-background", "white", "-gravity", "center", "-extent", geometry,
                                  "-quality", "90", (dir / "magick.jpg").string()}));
            vips.push_back(
                Run({"vips", "thumbnail", photo.string(), (dir / "vips.jpg").string() + "[Q=90]",
                     std::to_string(s.w), "--height", std::to_string(s.h)}));
            floor.push_back(Run({"djpeg", "-outfile", "/dev/null", photo.string()}) +
                            Run({"cjpeg", "-quality", "90", "-outfile",
                                 (dir / "floor.jpg").string(), ppm.string()}));
        }
        const double o = Median(ours, &Cost::Cpu);
        const auto line = [&](const char* name, const std::vector<Cost>& v) {
            std::printf("  %-24s %8.1f ms cpu %8.1f ms wall", name, Median(v, &Cost::Cpu),
                        Median(v, &Cost::Wall));
        };
        std::printf("%s (medians of %d)\n", geometry.c_str(), runs);
        line("Trovik, in process", inProcess);
        std::printf("\n");
        line("Trovik, own process", ours);
        std::printf("\n");
        line("ImageMagick convert", magick);
        std::printf("   Trovik %.2fx faster\n", Median(magick, &Cost::Cpu) / o);
        line("vips thumbnail", vips);
        std::printf("   Trovik %.2fx faster\n", Median(vips, &Cost::Cpu) / o);
        line("djpeg + cjpeg (floor)", floor);
        std::printf("   Trovik %.2fx the floor\n\n", o / Median(floor, &Cost::Cpu));
    }
    fs::remove_all(dir);
    return 0;
}
