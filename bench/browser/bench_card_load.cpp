// One card's load and first draw of a large JPEG against djpeg decoding the same file at one
// eighth with the same fast settings, in the same run. Prints medians and the ratio.
#include "BenchSupport.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "JpegDecode.h"
#include "WinPath.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{

constexpr int kRuns = 15;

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
    const std::string winFile = platform::WinPathFromHost(file);
    const auto start = std::chrono::steady_clock::now();
    ReadJpegHeader(winFile);
    const QImage eighth = DecodeJpegScaled(winFile, 8, true);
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
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents();
        if (card->Failed())
            break;
        if (card->PictureView() && card->PictureView()->Picture() &&
            card->PictureView()->Picture()->Decoded())
            break;
    }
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
    std::printf("%-42s %10s %10s %10s %8s %8s\n", "picture", "djpeg ms", "decode ms", "card ms",
                "dec/dj", "card/dj");
    for (const Size& s : sizes) {
        const fs::path file = folder / (std::to_string(s.w) + "x" + std::to_string(s.h) + ".jpg");
        WritePhoto(file, s.w, s.h);
        const std::string win = platform::WinPathFromHost(file);
        // Warm the file cache and both code paths once.
        RunDjpeg(file);
        RunDecodeUnit(file);
        bool tooLarge = false;
        RunCard(host, win, tooLarge);

        std::vector<double> dj, dec, card;
        for (int i = 0; i < kRuns; ++i) {
            dj.push_back(RunDjpeg(file));
            dec.push_back(RunDecodeUnit(file));
            card.push_back(RunCard(host, win, tooLarge));
        }
        const double mdj = Median(dj), mdec = Median(dec), mcard = Median(card);
        std::printf("%-42s %10.1f %10.1f %10.1f %8.2f %8s  (%.1f MB file)%s\n", s.label, mdj, mdec,
                    mcard, mdec / mdj,
                    tooLarge ? "-" : std::to_string(mcard / mdj).substr(0, 4).c_str(),
                    double(fs::file_size(file)) / 1e6,
                    tooLarge ? "  card: \"Too large\" after the header, in the card column" : "");
    }
    return 0;
}
