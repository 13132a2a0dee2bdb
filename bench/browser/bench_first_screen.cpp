// Opening a folder of 200 camera-like photos in the explore pane as the wizard holds it, until
// every card in view has painted its picture; meanwhile a 5 ms timer measures the longest time
// the GUI thread's event loop could not turn, which is how long a key press or click would
// wait. Both ways in one run, alternating: decoding on the worker pool, and decoding on the
// GUI thread (the pool without workers). Prints every run, then the medians on the last line:
//   max_input_delay_ms=<N> first_screen_ms=<M> serial_first_screen_ms=<S>
//
//   bench_first_screen [runs]        (the photos are made once under ~/.cache/trovik-bench)
#include "BenchSupport.h"
#include "CameraPhoto.h"
#include "CardDecodePool.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"

#include <QEventLoop>
#include <QTimer>
#include <set>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

// Sees every paint after it has run, so that a card counts as done once its picture is on the
// screen.
class WatchingApp : public QApplication
{
public:
    using QApplication::QApplication;

    std::function<void(QObject*)> AfterPaint;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (paint && AfterPaint)
            AfterPaint(receiver);
        return result;
    }
};

struct Figures {
    double FirstScreenMs = 0;
    double MaxInputDelayMs = 0;
    int Cards = 0;
};

bool PicturePainted(TImageCard* card)
{
    const TPictureView* view = card->PictureView();
    return card->Failed() || (view && view->Picture() && view->Picture()->Decoded());
}

Figures OpenOnce(WatchingApp& app, TFExplore& pane, const std::string& empty,
                 const std::string& folder)
{
    pane.OpenFolder(empty);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    Figures f;
    const auto start = Clock::now();
    auto lastTurn = start;
    QTimer tick;
    tick.setInterval(5);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        f.MaxInputDelayMs = std::max(
            f.MaxInputDelayMs, std::chrono::duration<double, std::milli>(now - lastTurn).count());
        lastTurn = now;
    });
    tick.start();

    pane.OpenFolder(folder);
    std::set<TImageCard*> inView;
    for (const int i : pane.CardList->MadeIndexes())
        if (DistanceToView(pane.CardList->MadeCard(i)) == 0)
            inView.insert(pane.CardList->MadeCard(i));
    f.Cards = int(inView.size());

    QEventLoop loop;
    std::set<TImageCard*> painted;
    app.AfterPaint = [&](QObject* receiver) {
        auto* view = qobject_cast<TPictureView*>(receiver);
        if (!view || !view->parentWidget())
            return;
        auto* card = qobject_cast<TImageCard*>(view->parentWidget()->parentWidget());
        if (card && inView.count(card) && PicturePainted(card))
            painted.insert(card);
        if (painted.size() == inView.size() && loop.isRunning()) {
            f.FirstScreenMs = MsSince(start);
            loop.quit();
        }
    };
    QTimer::singleShot(60000, &loop, [&] {
        std::fprintf(stderr, "the first screen did not paint within a minute\n");
        std::exit(1);
    });
    loop.exec();
    app.AfterPaint = nullptr;
    // The last turn before the end counts too.
    f.MaxInputDelayMs = std::max(f.MaxInputDelayMs, MsSince(lastTurn));
    return f;
}

double MedianOf(const std::vector<Figures>& runs, double Figures::*part)
{
    std::vector<double> v;
    for (const Figures& f : runs)
        v.push_back(f.*part);
    return Median(v);
}

} // namespace

int main(int argc, char** argv)
{
    PrepareBenchApp();
    WatchingApp app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    BenchPlace place;
    const fs::path photos = camera_photo::CachedFolder("camera-4000x2880-q90", 200, 4000, 2880);
    const std::string folder = platform::WinPathFromHost(photos);
    const std::string empty = platform::WinPathFromHost(place.Folder("Empty"));

    // The explore pane as it sits in the wizard's window.
    QWidget main;
    main.resize(440, 289);
    auto* pane = new TFExplore(&main);
    pane->setGeometry(0, 0, 440, 289);
    main.show();
    pane->OpenFolder(empty);
    QApplication::processEvents();

    CardDecodePool& pool = CardDecodePool::Shared();
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    // Once each way to warm the file cache and the code.
    pool.SetWorkers(workers);
    OpenOnce(app, *pane, empty, folder);
    pool.SetWorkers(0);
    OpenOnce(app, *pane, empty, folder);

    std::printf("%4s %-10s %6s %16s %18s\n", "run", "decoding", "cards", "first screen ms",
                "max input delay ms");
    std::vector<Figures> pooled, serial;
    for (int run = 1; run <= runs; ++run) {
        pool.SetWorkers(workers);
        pooled.push_back(OpenOnce(app, *pane, empty, folder));
        pool.SetWorkers(0);
        serial.push_back(OpenOnce(app, *pane, empty, folder));
        for (const auto* f : {&pooled.back(), &serial.back()})
            std::printf("%4d %-10s %6d %16.1f %18.1f\n", run, f == &serial.back() ? "GUI" : "pool",
                        f->Cards, f->FirstScreenMs, f->MaxInputDelayMs);
    }
    pool.SetWorkers(workers);
    double worst = 0;
    for (const Figures& f : pooled)
        worst = std::max(worst, f.MaxInputDelayMs);
    std::printf("medians of %d runs, %d workers; GUI-thread decoding froze the loop for %.0f ms; "
                "the worst pool run's delay was %.0f ms\n",
                runs, workers, MedianOf(serial, &Figures::MaxInputDelayMs), worst);
    std::printf("max_input_delay_ms=%.0f first_screen_ms=%.0f serial_first_screen_ms=%.0f\n",
                MedianOf(pooled, &Figures::MaxInputDelayMs),
                MedianOf(pooled, &Figures::FirstScreenMs),
                MedianOf(serial, &Figures::FirstScreenMs));
    return 0;
}
