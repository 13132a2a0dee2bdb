// Resident memory after every card of a folder of 2,000 large JPEGs has been painted once; the
// pictures still held are the card cache's share.
// The files are hard links to one photo of 4000 x 2880, the largest picture a card takes.
#include "BenchSupport.h"
#include "CardDecodePool.h"
#include "CardGeometry.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"

#include <QScrollArea>
#include <QScrollBar>

int main(int argc, char** argv)
{
    PrepareBenchApp();
    QApplication app(argc, argv);
    BenchPlace place;
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const fs::path sample = place.Root() / "photo.jpg";
    WritePhoto(sample, 4000, 2880);
    const fs::path folder = place.Folder("Photos");
    for (int i = 0; i < count; ++i)
        fs::create_hard_link(sample, folder / ("DSC_" + std::to_string(10000 + i) + ".jpg"));

    QWidget main;
    main.resize(1280, 1000);
    auto* pane = new TFExplore(&main);
    pane->setGeometry(main.rect());
    main.show();
    QApplication::processEvents();
    const double before = ResidentMiB();

    const auto start = std::chrono::steady_clock::now();
    pane->StartOnFolder(platform::WinPathFromHost(folder));
    QScrollBar* bar = pane->sbImageView->verticalScrollBar();
    // Scroll through the whole folder a screen at a time so that every card paints.
    for (int y = 0;; y += pane->sbImageView->viewport()->height() / 2) {
        bar->setValue(y);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (y >= bar->maximum())
            break;
    }
    // The decodes that the pool still runs or holds end as the card shows them.
    while (CardDecodePool::Shared().Unfinished() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = MsSince(start) / 1000.0;

    int painted = 0;
    qsizetype kept = 0;
    for (const int i : pane->CardList->MadeIndexes()) {
        TImageCard* card = pane->CardList->MadeCard(i);
        if (card->PictureView() && card->PictureView()->Picture() &&
            card->PictureView()->Picture()->Decoded()) {
            ++painted;
            kept += card->PictureView()->Picture()->KeptBytes();
        }
    }
    const double after = ResidentMiB();
    std::printf("cards %d, %d pictures held by the cache (at most %d) after %.1f s\n",
                pane->CardList->Count(), painted, CardCacheCards(0), seconds);
    std::printf("resident before %.1f MiB, after %.1f MiB; pixels kept by the cards %.1f MiB\n",
                before, after, double(kept) / (1024.0 * 1024.0));
    return painted <= CardCacheCards(0) ? 0 : 1;
}
