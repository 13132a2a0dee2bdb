// Step 5's three fits against each other, in one process, on camera-like photos of 12, 48 and
// 200 megapixels (4:2:0, quality 90) for screens of 1080 x 2400 and 1440 x 3120: each fit's
// render and export (canvas, BMP, JPEG) as the wizard makes it, with "Fit on white" as the
// reference; the peak memory of each 200-megapixel export in a process of its own that does only
// it (VmHWM); and the cost of one preview frame while the picture is dragged in "Fill the
// screen", drawn from the small copy the wizard keeps, as the wizard draws it.
//
//   bench_fits [runs]   (the photos are made once under ~/.cache/trovik-bench)
#include "ExportBenchPhotos.h"
#include "ExportFiles.h"
#include "FillGeometry.h"
#include "PeakMemory.h"
#include "WallpaperRender.h"
#include "WinPath.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

template <class Work> double CpuOf(Work work)
{
    const double start = export_bench::CpuMs();
    work();
    return export_bench::CpuMs() - start;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What the wizard makes at step 5 in a fit: the canvas, then its BMP and its JPEG.
void Export(const std::string& winPhoto, int width, int height, WallpaperFit fit,
            const std::string& winFolder)
{
    const QImage canvas = RenderWallpaper(winPhoto, width, height, fit);
    SaveBmp(canvas, winFolder + "\\export.bmp");
    ConvertBmpToJpeg(winFolder + "\\export.bmp", canvas);
}

// One frame of the preview during a drag: the part shown, from the small copy, smoothly scaled
// into the preview's place, as PaintBox1's paint draws it. Returns the median and the worst of
// `frames` frames, each a few pixels on from the last.
std::pair<double, double> DragFrames(const QImage& draft, int pictureW, int pictureH, int canvasW,
                                     int canvasH, int frames)
{
    QImage window(660, 685, QImage::Format_RGB32);
    window.fill(Qt::darkBlue);
    const PixelRect place = PreviewPlacement(canvasW, canvasH, window.width(), window.height());
    const double perPixel = double(canvasW) / place.Width;
    FillView view;
    std::vector<double> costs;
    for (int i = 0; i < frames; ++i) {
        view = MoveFillView(view, (i % 40 < 20 ? 3 : -3) * perPixel, 0, canvasW, canvasH, pictureW,
                            pictureH);
        costs.push_back(CpuOf([&] {
            const SourceRect crop = FillCrop(view, canvasW, canvasH, pictureW, pictureH);
            const double kx = double(draft.width()) / pictureW;
            const double ky = double(draft.height()) / pictureH;
            QPainter painter(&window);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRectF(place.Left, place.Top, place.Width, place.Height), draft,
                QRectF(crop.Left * kx, crop.Top * ky, crop.Width * kx, crop.Height * ky));
        }));
    }
    const double worst = *std::max_element(costs.begin(), costs.end());
    return {Median(costs), worst};
}

// The small copy the wizard decodes for a drag: enough for the preview at the largest zoom.
QImage Draft(const std::string& winPhoto, int pictureW, int pictureH, int canvasW, int canvasH)
{
    const PixelRect place = PreviewPlacement(canvasW, canvasH, 660, 685);
    const double share = CoveringScale(canvasW, canvasH, pictureW, pictureH) *
                         MaxFillZoom(canvasW, canvasH, pictureW, pictureH) * place.Width / canvasW;
    return DecodePreviewPicture(winPhoto, int(std::ceil(pictureW * share)),
                                int(std::ceil(pictureH * share)));
}

double PeakOf(const std::string& self, const std::string& winPhoto, int w, int h, WallpaperFit fit,
              const std::string& winDir)
{
    const std::string command = "'" + self + "' --peak '" + winPhoto + "' " + std::to_string(w) +
                                " " + std::to_string(h) + " " + std::string(WallpaperFitKey(fit)) +
                                " '" + winDir + "'";
    double peak = 0;
    if (std::FILE* out = popen(command.c_str(), "r")) {
        if (std::fscanf(out, "%lf", &peak) != 1)
            peak = 0;
        pclose(out);
    }
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One export and nothing else, for its peak memory.
    if (argc == 7 && std::string(argv[1]) == "--peak") {
        Export(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
               WallpaperFitFromKey(argv[5]).value_or(WallpaperFit::OnWhite), argv[6]);
        std::printf("%.1f\n", PeakResidentMb());
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const export_bench::ScratchFolder scratch = export_bench::MakeScratchFolder("trovik-fits-");
    const fs::path& dir = scratch.Host;
    const std::string& winDir = scratch.Win;
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    double white200 = 0, fill200 = 0, blur200 = 0, peak200 = 0, drag200 = 0;
    std::printf("%-6s %-10s %-20s %9s %9s %9s\n", "photo", "screen", "fit", "cpu ms", "vs white",
                "peak MB");
    for (const export_bench::Photo& p : export_bench::kPhotos) {
        const fs::path photo = export_bench::CameraPhotoFile(p);
        const std::string winPhoto = platform::WinPathFromHost(photo);
        for (const export_bench::Screen& s : export_bench::kScreens) {
            const std::string geometry = std::to_string(s.w) + "x" + std::to_string(s.h);
            double white = 0;
            for (WallpaperFit fit : kAllWallpaperFits) {
                Export(winPhoto, s.w, s.h, fit, winDir); // warms the file cache
                std::vector<double> costs;
                for (int i = 0; i < runs; ++i)
                    costs.push_back(CpuOf([&] { Export(winPhoto, s.w, s.h, fit, winDir); }));
                const double cost = Median(costs);
                if (fit == WallpaperFit::OnWhite)
                    white = cost;
                const double peak = PeakOf(self, winPhoto, s.w, s.h, fit, winDir);
                std::printf("%-6s %-10s %-20s %9.1f %9.2f %9.1f\n", p.key, geometry.c_str(),
                            std::string(WallpaperFitName(fit)).c_str(), cost, cost / white, peak);
                if (std::string(p.key) == "200mp" && s.w == 1440) {
                    if (fit == WallpaperFit::OnWhite)
                        white200 = cost;
                    else if (fit == WallpaperFit::FillScreen)
                        fill200 = cost;
                    else
                        blur200 = cost;
                    if (fit != WallpaperFit::OnWhite)
                        peak200 = std::max(peak200, peak);
                }
            }
            const QImage draft = Draft(winPhoto, p.w, p.h, s.w, s.h);
            const auto [median, worst] = DragFrames(draft, p.w, p.h, s.w, s.h, 120);
            std::printf("%-6s %-10s %-20s %9.2f ms a frame (worst %.2f), from a %dx%d copy\n",
                        p.key, geometry.c_str(), "drag in the preview", median, worst,
                        draft.width(), draft.height());
            if (std::string(p.key) == "200mp")
                drag200 = std::max(drag200, worst);
        }
        std::fflush(stdout);
    }
    std::printf("medians of %d runs, CPU time of render, BMP and JPEG; peaks in a process of "
                "their own; the 200 MP figures for 1440 x 3120, the drag's worst frame of both "
                "screens\n",
                runs);
    fs::remove_all(dir);
    std::printf("white_ms_200mp=%.0f fill_ms_200mp=%.0f blur_ms_200mp=%.0f peak_rss_mb_200mp=%.0f "
                "drag_frame_ms_200mp=%.2f\n",
                white200, fill200, blur200, peak200, drag200);
    return 0;
}
