// One card's load and first draw of a camera-like JPEG against the floor: libjpeg-turbo called
// in this process with the card's settings (one eighth, fast transform, no fancy upsampling, no
// block smoothing, 32-bit pixels), and beside it djpeg with the same settings as a process of
// its own, whose start-up alone is measured too. Interleaved runs, medians and ratios.
#include "BenchSupport.h"
#include "CameraPhoto.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "JpegThumbnail.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{

constexpr int kRuns = 15;

// The least a one-eighth decode with the card's settings can cost: libjpeg-turbo straight.
double RunFloor(const fs::path& file)
{
    const auto start = std::chrono::steady_clock::now();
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
    return MsSince(start);
}

double RunDjpeg(const fs::path& file)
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
    waitpid(pid, &status, 0);
    return MsSince(start);
}

double RunDecodeUnit(const fs::path& file)
{
    const auto start = std::chrono::steady_clock::now();
    ReadJpegHeader(file);
    const QImage eighth = DecodeJpegScaled(file, 8, true);
    const double ms = MsSince(start);
    if (eighth.isNull())
        std::exit(1);
    return ms;
}

// A new card on a shown window: from its creation to the end of its first draw.
double RunCard(QWidget& host, const std::string& winFile, bool& tooLarge)
{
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
    const double ms = MsSince(start);
    tooLarge = card->Failed();
    delete card;
    return ms;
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
    std::vector<double> startup;
    for (int i = 0; i < 2 * kRuns; ++i)
        startup.push_back(RunDjpeg(tiny));
    std::printf("djpeg start-up and exit: %.1f ms (median of %d)\n\n", Median(startup), 2 * kRuns);

    std::printf("%-42s %8s %8s %8s %8s %9s %9s %9s\n", "picture", "floor", "decode", "card",
                "djpeg", "dec/floor", "card/flr", "djpeg/flr");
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

        std::vector<double> floor, dj, dec, card;
        for (int i = 0; i < kRuns; ++i) {
            floor.push_back(RunFloor(file));
            dj.push_back(RunDjpeg(file));
            dec.push_back(RunDecodeUnit(file));
            card.push_back(RunCard(host, win, tooLarge));
        }
        const double mf = Median(floor), mdj = Median(dj), mdec = Median(dec), mcard = Median(card);
        std::printf("%-42s %8.1f %8.1f %8.1f %8.1f %9.2f %9s %9.2f  (%.1f MB)%s\n", s.label, mf,
                    mdec, mcard, mdj, mdec / mf,
                    tooLarge ? "-" : std::to_string(mcard / mf).substr(0, 4).c_str(), mdj / mf,
                    double(fs::file_size(file)) / 1e6,
                    tooLarge ? "  card: \"Too large\" after the header" : "");
    }
    std::printf("times in ms, medians of %d; camera-like photos, 4:2:0, quality 90\n", kRuns);
    return 0;
}
