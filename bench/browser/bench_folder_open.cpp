// Opening a folder of many picture files in the explore pane: the cards are made and laid
// out, nothing is decoded. Prints the time per folder size and per card.
#include "BenchSupport.h"
#include "ImageCardList.h"
#include "UExplore.h"

// Each folder size gets five rounds that swing one shared pane from an empty folder to the full
// one, timing both directions by wall clock and the opening by CPU time too. Medians go to one
// table row per size.
int main(int argc, char** argv)
{
    PrepareBenchApp();
    QApplication app(argc, argv);
    BenchPlace place;
    const fs::path sample = place.Root() / "sample.jpg";
    WritePhoto(sample, 640, 480);

    QWidget main;
    main.resize(440, 289);
    auto* pane = new TFExplore(&main);
    pane->setGeometry(0, 0, 440, 289);
    main.show();
    const fs::path empty = place.Folder("Empty");
    pane->OpenFolder(platform::WinPathFromHost(empty));

    std::printf("%8s %10s %10s %12s %12s %10s\n", "files", "open ms", "open cpu", "us/card wall",
                "us/card cpu", "leave ms");
    for (int count : {1000, 2000, 5000, 10000}) {
        const fs::path folder = place.Folder("Pictures" + std::to_string(count));
        // Hard links give every name the same picture data without copying it; numbering from
        // 10000 keeps names equally long, up to IMG_19999.
        for (int i = 0; i < count; ++i)
            fs::create_hard_link(sample, folder / ("IMG_" + std::to_string(10000 + i) + ".JPG"));
        const std::string win = platform::WinPathFromHost(folder);
        std::vector<double> wall, cpu, leave;
        for (int run = 0; run < 5; ++run) {
            const auto startLeave = std::chrono::steady_clock::now();
            pane->OpenFolder(platform::WinPathFromHost(empty));
            // Round 0 leaves either the already empty folder or the previous size's, so only four
            // samples count.
            if (run > 0)
                leave.push_back(MsSince(startLeave));
            // Handles events pending from the leave before the opening's clocks start.
            QApplication::processEvents();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = CpuMs();
            pane->OpenFolder(win);
            cpu.push_back(CpuMs() - cpuStart);
            wall.push_back(MsSince(start));
            // The count is checked before events run again, so OpenFolder must have made every
            // card by its return.
            if (pane->CardList->Count() != count)
                return 1;
            QApplication::processEvents(); // the first screen of cards paints, untimed
        }
        const double ms = Median(wall), cms = Median(cpu);
        // For example, 50 ms over 2000 files prints 25 us per card.
        std::printf("%8d %10.1f %10.1f %12.1f %12.1f %10.1f\n", count, ms, cms, ms * 1000.0 / count,
                    cms * 1000.0 / count, Median(leave));
        fs::remove_all(folder);
    }
    return 0;
}
