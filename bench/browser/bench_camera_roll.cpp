// A whole camera roll in one folder: folders of 1,000, 10,000 and 100,000 photos (hard links
// to a few camera-like JPEGs, made at run time) opened in the explore pane at the wizard's size,
// scrolled from end to end page by page, all selected and left. Per size it prints the time
// to the first screen, the longest gap of the event loop while the folder opened, the growth of
// resident memory from the first screen to the end of the scroll, the leave time, the select
// all time and the GUI thread's time per scrolled page; the last line is
//   open_ms_100k=<A> max_stall_ms_100k=<B> rss_growth_mb_100k=<C> leave_ms_100k=<D>
//   selectall_ms_100k=<E> scroll_page_ms_1k=<F> scroll_page_ms_100k=<G>     (on one line)
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a bench_camera_roll [sizes...]   (a real X server)
#include "BenchSupport.h"
#include "CameraPhoto.h"
#include "CardDecodePool.h"
#include "CardGeometry.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <map>
#include <numeric>

namespace
{

using Clock = std::chrono::steady_clock;

struct Figures {
    double OpenMs = 0;     // the call to the first screen's pictures on screen
    double MaxStallMs = 0; // the longest time the event loop did not turn while opening
    double RssGrowthMb = 0;
    double LeaveMs = 0;
    double SelectAllMs = 0;
    double ScrollPageMs = 0; // median GUI thread time of one page
    int Pages = 0;
};

// True when some of `w` lies inside the card area's view.
bool InView(const QWidget* w, const TFExplore& pane)
{
    const QWidget* viewport = pane.sbImageView->viewport();
    return w->isVisible() &&
           QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()).intersects(viewport->rect());
}

// True when every card in view has painted, and every picture in view is decoded (or its card
// shows its error). Only the rows in view are looked at, by the grid's arithmetic.
bool FirstScreenShown(TFExplore& pane)
{
    const int columns = CardColumns(pane.sbImageView->width());
    const int top = pane.sbImageView->verticalScrollBar()->value();
    const int height = pane.sbImageView->viewport()->height();
    const int begin = std::max(0, (top - kCardMargin) / kCardPitch) * columns;
    const int end = std::min(pane.CardList->Count(), ((top + height) / kCardPitch + 1) * columns);
    int inView = 0;
    for (int i = begin; i < end; ++i) {
        TImageCard* card = pane.CardList->Cards(i);
        if (!InView(card, pane))
            continue;
        ++inView;
        if (!card->InnerPanel())
            return false; // not painted yet
        const TPictureView* view = card->PictureView();
        if (!card->Failed() && view && InView(view, pane) &&
            !(view->Picture() && view->Picture()->Decoded()))
            return false;
    }
    return inView > 0;
}

// Runs the event loop until `done`, giving up after a minute.
template <class Done> void RunUntil(Done done, const char* what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000) {
            std::fprintf(stderr, "gave up waiting for %s after a minute\n", what);
            std::exit(1);
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// The longest gap between turns of the event loop, measured by a 2 ms timer.
class StallWatch
{
public:
    StallWatch()
    {
        tick_.setInterval(2);
        tick_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            worst_ =
                std::max(worst_, std::chrono::duration<double, std::milli>(now - last_).count());
            last_ = now;
        });
    }
    void Start()
    {
        worst_ = 0;
        last_ = Clock::now();
        tick_.start();
    }
    double Stop()
    {
        tick_.stop();
        return std::max(worst_, MsSince(last_));
    }

private:
    QTimer tick_;
    Clock::time_point last_;
    double worst_ = 0;
};

// Opens `folder` from inside the event loop, as a click in the folder tree does.
void OpenFromTheLoop(TFExplore& pane, const std::string& folder)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        pane.OpenFolder(folder);
        loop.quit();
    });
    loop.exec();
}

Figures Measure(TFExplore& pane, const std::string& folder, const std::string& empty)
{
    Figures f;
    CardDecodePool& pool = CardDecodePool::Shared();
    QScrollBar* bar = pane.sbImageView->verticalScrollBar();

    StallWatch stalls;
    stalls.Start();
    const auto start = Clock::now();
    OpenFromTheLoop(pane, folder);
    RunUntil([&] { return FirstScreenShown(pane); }, "the first screen");
    f.OpenMs = MsSince(start);
    f.MaxStallMs = stalls.Stop();
    RunUntil([&] { return pool.Unfinished() == 0; }, "the decodes");
    const double firstScreenMb = ResidentMiB();

    // Page by page to the end: each page is shown and its pictures decoded before the next.
    std::vector<double> pages;
    const int page = pane.sbImageView->viewport()->height();
    for (int y = page; bar->value() < bar->maximum(); y += page) {
        // The GUI thread's own time: the scroll, the paints, the cards made and let go, the
        // pictures taken from the pool; waiting for the workers costs it nothing.
        const double cpu = CpuMs();
        bar->setValue(y);
        QApplication::processEvents();
        RunUntil([&] { return FirstScreenShown(pane); }, "a page");
        pages.push_back(CpuMs() - cpu);
    }
    RunUntil([&] { return pool.Unfinished() == 0; }, "the decodes");
    f.RssGrowthMb = ResidentMiB() - firstScreenMb;
    f.ScrollPageMs = Median(pages);
    f.Pages = int(pages.size());

    TShiftState ctrl;
    ctrl.Ctrl = true;
    pane.CardList->SetShiftState(ctrl);
    const auto selectStart = Clock::now();
    pane.CardList->SelectAll();
    f.SelectAllMs = MsSince(selectStart);
    pane.CardList->SetShiftState(TShiftState{});

    const auto leaveStart = Clock::now();
    OpenFromTheLoop(pane, empty);
    f.LeaveMs = MsSince(leaveStart);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return f;
}

std::string SizeName(int n)
{
    return n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n);
}

} // namespace

int main(int argc, char** argv)
{
    PrepareBenchApp();
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    BenchPlace place;

    // A few camera-like photos; every picture of a folder is a hard link to one of them, under
    // a name made in no particular order, as a camera roll copied by a file manager.
    std::vector<fs::path> photos;
    for (int i = 0; i < 4; ++i) {
        photos.push_back(place.Root() / ("photo" + std::to_string(i) + ".jpg"));
        camera_photo::Write(photos.back(), 2016, 1512, std::uint64_t(i + 1));
    }
    std::map<int, std::string> folders;
    for (const int n : sizes) {
        const fs::path folder = place.Folder("Roll" + SizeName(n));
        std::vector<int> order(size_t(n), 0);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (const int k : order) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%06d.JPG", k + 1);
            fs::create_hard_link(photos[size_t(k) % photos.size()], folder / name);
        }
        folders[n] = platform::WinPathFromHost(folder);
    }
    const std::string empty = platform::WinPathFromHost(place.Folder("Empty"));

    // The explore pane as it sits in the wizard's window.
    QWidget main;
    main.resize(440, 289);
    auto* pane = new TFExplore(&main);
    pane->setGeometry(0, 0, 440, 289);
    main.show();
    pane->OpenFolder(empty);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // Once to warm the file cache and the code.
    Measure(*pane, folders.begin()->second, empty);

    std::printf("%8s %8s %14s %10s %10s %12s %14s %7s\n", "cards", "open ms", "max stall ms",
                "rss +MB", "leave ms", "select ms", "page ms (GUI)", "pages");
    std::map<int, Figures> figures;
    for (const int n : sizes) {
        const Figures f = Measure(*pane, folders[n], empty);
        figures[n] = f;
        std::printf("%8d %8.1f %14.1f %10.1f %10.1f %12.1f %14.2f %7d\n", n, f.OpenMs, f.MaxStallMs,
                    f.RssGrowthMb, f.LeaveMs, f.SelectAllMs, f.ScrollPageMs, f.Pages);
    }
    std::printf("load average at the end: %s",
                [] {
                    std::ifstream load("/proc/loadavg");
                    std::string line;
                    std::getline(load, line);
                    return (line + "\n");
                }()
                    .c_str());
    const Figures& big = figures.count(100000) ? figures[100000] : figures.rbegin()->second;
    const Figures& small = figures.count(1000) ? figures[1000] : figures.begin()->second;
    std::printf("open_ms_100k=%.0f max_stall_ms_100k=%.0f rss_growth_mb_100k=%.1f "
                "leave_ms_100k=%.1f selectall_ms_100k=%.0f scroll_page_ms_1k=%.2f "
                "scroll_page_ms_100k=%.2f\n",
                big.OpenMs, big.MaxStallMs, big.RssGrowthMb, big.LeaveMs, big.SelectAllMs,
                small.ScrollPageMs, big.ScrollPageMs);
    return 0;
}
