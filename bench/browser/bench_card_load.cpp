// One card's load and first draw of a camera-like JPEG against the floor: libjpeg-turbo called
// in this process with the card's settings (one eighth, fast transform, no fancy upsampling, no
// block smoothing, 32-bit pixels), and beside it djpeg with the same settings as a process of
// its own, whose start-up alone is measured too. Interleaved runs; medians and ratios of CPU
// time (of this process, the pool's workers included; of djpeg's process), which other work on
// the machine shakes far less than wall time, and of wall time.
#include "BenchSupport.h"
#include "CameraPhoto.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "JpegDecode.h"
#include "WinPath.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace
{

constexpr int kRuns = 15;

struct Cost {
    double Cpu = 0, Wall = 0; // ms
};

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times what runs in this process, on every thread of it.
class Timer
{
public:
    Cost Stop() const { return {ProcessCpuMs() - cpu_, MsSince(wall_)}; }

private:
    double cpu_ = ProcessCpuMs();
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
};

double MedianOf(const std::vector<Cost>& v, double Cost::*part)
{
    std::vector<double> values;
    for (const Cost& c : v)
        values.push_back(c.*part);
    return Median(values);
}

// The least a one-eighth decode with the card's settings can cost: libjpeg-turbo straight.
Cost RunFloor(const fs::path& file)
{
    const Timer timer;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    std::vector<JSAMPLE> pixels(std::size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return timer.Stop();
}

Cost RunDjpeg(const fs::path& file)
{
    const std::string path = file.string();
    const char* args[] = {"djpeg",     "-scale",   "1/8",       "-dct",       "fast",
                          "-nosmooth", "-outfile", "/dev/null", path.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        std::perror("djpeg");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), MsSince(start)};
}

Cost RunDecodeUnit(const fs::path& file)
{
    const std::string winFile = platform::WinPathFromHost(file);
    const Timer timer;
    ReadJpegHeader(winFile);
    const QImage eighth = DecodeJpegScaled(winFile, 8, true);
    const Cost cost = timer.Stop();
    if (eighth.isNull())
        std::exit(1);
    return cost;
}

// A new card on a shown window: from its creation to the end of its first draw.
Cost RunCard(QWidget& host, const std::string& winFile, bool& tooLarge)
{
    const Timer timer;
    const auto start = std::chrono::steady_clock::now();
    auto* card = new TImageCard(&host);
    card->setVisible(false);
    card->SetFilename(winFile);
    card->SetHighQuality(false);
    card->setGeometry(10, 10, 100, 100);
    card->setVisible(true);
    // Until the picture is drawn (the decode may end on another thread) or the card failed.
    const auto drawn = [card] {
        return card->Failed() || (card->PictureView() && card->PictureView()->Picture() &&
                                  card->PictureView()->Picture()->Decoded());
    };
    QApplication::processEvents();
    while (!drawn() && MsSince(start) < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    const Cost cost = timer.Stop();
    tooLarge = card->Failed();
    delete card;
    return cost;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareBenchApp();
    QApplication app(argc, argv);
    BenchPlace place;
    const fs::path folder = place.Folder("Load");
    QWidget host;
    host.resize(200, 200);
    host.show();
    QApplication::processEvents();

    struct Size {
        const char* label;
        int w, h;
    } sizes[] = {
        {"11.5 MP 4000x2880 (largest a card takes)", 4000, 2880},
        {"12 MP 4000x3000", 4000, 3000},
        {"24 MP 6000x4000", 6000, 4000},
    };
    // djpeg's start-up and exit alone: the same command on a picture of 16 x 16.
    const fs::path tiny = folder / "tiny.jpg";
    camera_photo::Write(tiny, 16, 16, 1);
    std::vector<Cost> startup;
    for (int i = 0; i < 2 * kRuns; ++i)
        startup.push_back(RunDjpeg(tiny));
    std::printf("djpeg start-up and exit: %.1f ms cpu, %.1f ms wall (medians of %d)\n",
                MedianOf(startup, &Cost::Cpu), MedianOf(startup, &Cost::Wall), 2 * kRuns);

    for (const Size& s : sizes) {
        const fs::path file = folder / (std::to_string(s.w) + "x" + std::to_string(s.h) + ".jpg");
        camera_photo::Write(file, s.w, s.h, 7);
        const std::string win = platform::WinPathFromHost(file);
        // Warm the file cache and every code path once.
        RunFloor(file);
        RunDjpeg(file);
        RunDecodeUnit(file);
        bool tooLarge = false;
        RunCard(host, win, tooLarge);

        std::vector<Cost> floor, dj, dec, card;
        for (int i = 0; i < kRuns; ++i) {
            floor.push_back(RunFloor(file));
            dj.push_back(RunDjpeg(file));
            dec.push_back(RunDecodeUnit(file));
            card.push_back(RunCard(host, win, tooLarge));
        }
        std::printf("\n%s (%.1f MB)%s\n", s.label, double(fs::file_size(file)) / 1e6,
                    tooLarge ? ": the card shows \"Too large\" after the header" : "");
        std::printf("  %-5s %8s %8s %8s %8s %10s %10s %10s\n", "", "floor", "decode", "card",
                    "djpeg", "dec/floor", "card/floor", "djpeg/floor");
        for (double Cost::*part : {&Cost::Cpu, &Cost::Wall}) {
            const double mf = MedianOf(floor, part), mdj = MedianOf(dj, part),
                         mdec = MedianOf(dec, part), mcard = MedianOf(card, part);
            std::printf("  %-5s %8.1f %8.1f %8.1f %8.1f %10.2f %10s %10.2f\n",
                        part == &Cost::Cpu ? "cpu" : "wall", mf, mdec, mcard, mdj, mdec / mf,
                        tooLarge ? "-" : std::to_string(mcard / mf).substr(0, 4).c_str(), mdj / mf);
        }
    }
    std::printf("times in ms, medians of %d; camera-like photos, 4:2:0, quality 90\n", kRuns);
    return 0;
}
