// The real card with its decode on the worker pool: what it shows in the end is what it shows
// when the GUI thread decodes, over every damaged and odd file we keep; the GUI thread decodes
// no pixels; a card destroyed, or a folder left, while decodes run crashes nothing.
#include "BrowserTestSupport.h"
#include "CardDecodePool.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"
#include "WaitUntil.h"
#include "WinString.h"

#include <QLabel>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace
{

int Cores()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Every worker of the pool held on a job of a hidden widget of its own, so that the cards' decodes
// wait until Release: a test sees them queued on any machine, however loaded, before it lets the
// workers take them. Releasing cancels the held jobs, so the pool counts them no more.
class HeldWorkers
{
public:
    HeldWorkers() : gate_(release_.get_future().share())
    {
        CardDecodePool& pool = CardDecodePool::Shared();
        for (int i = 0; i < pool.Workers(); ++i)
            tickets_.push_back(pool.Submit(
                owner_.get(),
                [gate = gate_, waiting = waiting_] {
                    ++*waiting;
                    gate.wait();
                },
                [] {}));
        held_ = fixture::WaitUntil([&] { return *waiting_ == pool.Workers(); });
    }
    ~HeldWorkers() { Release(); }

    bool Held() const { return held_; }
    void Release()
    {
        if (tickets_.empty())
            return;
        for (const auto ticket : tickets_)
            CardDecodePool::Shared().Cancel(ticket);
        tickets_.clear();
        release_.set_value();
    }

private:
    std::unique_ptr<QWidget> owner_ = std::make_unique<QWidget>();
    std::promise<void> release_;
    std::shared_future<void> gate_;
    std::shared_ptr<std::atomic<int>> waiting_ = std::make_shared<std::atomic<int>>(0);
    std::vector<CardDecodePool::Ticket> tickets_;
    bool held_ = false;
};

// Everything the user can see of a card once it has settled.
struct EndState {
    bool Failed = false;
    QString Caption, ToolTip;
    bool HasView = false;
    QRect Place;
    QSize PictureSize;
    bool Decoded = false;
    QString Title;
    bool TitleShown = false;
    QImage Shot;

    bool operator==(const EndState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EndState& s)
{
    return out << "failed=" << s.Failed << " caption=" << s.Caption.toStdString()
               << " tip=" << s.ToolTip.toStdString() << " view=" << s.HasView
               << " place=" << s.Place.x() << "," << s.Place.y() << " " << s.Place.width() << "x"
               << s.Place.height() << " picture=" << s.PictureSize.width() << "x"
               << s.PictureSize.height() << " decoded=" << s.Decoded
               << " title=" << s.Title.toStdString() << " shown=" << s.TitleShown;
}

class CardDecodesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        host_ = ShownPaneHost();
        CardDecodePool::Shared().SetWorkers(Cores());
    }
    void TearDown() override { CardDecodePool::Shared().SetWorkers(Cores()); }

    // A card as the explore pane makes it, shown and settled; its end state, and it is gone.
    EndState Show(const std::string& winFile)
    {
        auto card = std::make_unique<TImageCard>(host_.get());
        card->setVisible(false);
        card->SetFilename(winFile);
        card->SetTitle(platform::ExtractFileName(winFile));
        card->SetHighQuality(false);
        card->ShowHint = true;
        card->setGeometry(10, 10, 100, 100);
        card->setVisible(true);
        Settle();
        card->update(); // the paint after the decode, as any later paint
        Settle();
        EndState s;
        s.Failed = card->Failed();
        if (card->InnerPanel()) {
            s.Caption = card->InnerPanel()->Caption();
            s.ToolTip = card->InnerPanel()->toolTip();
        }
        if (TPictureView* view = card->PictureView()) {
            s.HasView = true;
            s.Place = view->geometry();
            if (TCardPicture* picture = view->Picture()) {
                s.PictureSize = QSize(picture->Width(), picture->Height());
                s.Decoded = picture->Decoded();
            }
        }
        if (QLabel* title = card->TitleLabel()) {
            s.Title = title->text();
            s.TitleShown = title->isVisible();
        }
        s.Shot = card->grab().toImage();
        return s;
    }

    std::unique_ptr<QWidget> host_;
    TestFolder folder_{"Decodes"};
};

// Every file of the card fixtures and of the card fuzzer's corpus (as a JPEG, a bitmap and a
// GIF, as the fuzzer reads it), plus good pictures of every kind: the card ends the same with
// the pool as with the decode on the GUI thread, pixel for pixel.
TEST_F(CardDecodesTest, EndStatesAreThoseOfTheGuiThreadDecode)
{
    const fs::path source(std::getenv("TROVIK_SOURCE_DIR"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(source / "tests/data/browser")) {
        fs::copy(entry.path(), folder_.Host(entry.path().filename()));
        names.push_back(entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(source / "tests/fuzz/corpus/card"))
        for (const char* ext : {".jpg", ".bmp", ".gif"}) {
            const std::string name = entry.path().filename().string().substr(0, 12).append(ext);
            fs::copy(entry.path(), folder_.Host(name));
            names.push_back(name);
        }
    WriteJpeg(folder_.Host("turned.jpg"), 640, 480, 6);
    WriteJpeg(folder_.Host("limit.jpg"), 4000, 2880, 1, 20);
    WriteJpeg(folder_.Host("tiny.jpg"), 16, 16);
    WriteImage(folder_.Host("flat.bmp"), 1000, 10, "BMP");
    WriteImage(folder_.Host("plain.bmp"), 40, 30, "BMP");
    WriteImage(folder_.Host("plain.gif"), 30, 40, "GIF");
    WriteImage(folder_.Host("plain.png"), 50, 50, "PNG");
    for (const char* name : {"turned.jpg", "limit.jpg", "tiny.jpg", "flat.bmp", "plain.bmp",
                             "plain.gif", "plain.png", "never-there.jpg"})
        names.push_back(name);

    int pictures = 0, failures = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CardDecodePool::Shared().SetWorkers(0);
        const EndState onGuiThread = Show(folder_.Win(name));
        CardDecodePool::Shared().SetWorkers(Cores());
        const EndState onPool = Show(folder_.Win(name));
        EXPECT_EQ(onPool, onGuiThread);
        pictures += onPool.Decoded;
        failures += onPool.Failed;
    }
    // The corpus holds both kinds, so that both roads were taken.
    EXPECT_GE(pictures, 8);
    EXPECT_GE(failures, 20);
}

// With every worker busy, a card reads its header, takes its place and waits: the GUI thread
// decodes nothing. It shows its picture once a worker has decoded it.
TEST_F(CardDecodesTest, TheGuiThreadReadsHeadersOnly)
{
    WriteJpeg(folder_.Host("a.jpg"), 640, 480);
    // 20000 x 20000 progressive in 527 bytes: above the limit by its header alone.
    fs::copy(fs::path(std::getenv("TROVIK_SOURCE_DIR")) / "tests/data/browser" /
                 "claims-huge-progressive.jpg",
             folder_.Host("huge.jpg"));
    CardDecodePool& pool = CardDecodePool::Shared();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    QWidget busy;
    std::atomic<int> waiting{0};
    for (int i = 0; i < pool.Workers(); ++i)
        pool.Submit(
            &busy,
            [gate, &waiting] {
                ++waiting;
                gate.wait();
            },
            [] {});
    // Every worker holds a gate before the cards come: a card nearer the view than the hidden
    // widget would otherwise be taken before a gate that no worker has picked up yet.
    for (int tries = 0; waiting < pool.Workers() && tries < 1000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(waiting, pool.Workers());

    auto card = std::make_unique<TImageCard>(host_.get());
    card->SetFilename(folder_.Win("a.jpg"));
    card->SetHighQuality(false);
    card->setGeometry(10, 10, 100, 100);
    card->show();
    auto huge = std::make_unique<TImageCard>(host_.get());
    huge->SetFilename(folder_.Win("huge.jpg"));
    huge->setGeometry(120, 10, 100, 100);
    huge->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // The header decided at once: the place from its size, or "Too large".
    ASSERT_NE(card->PictureView(), nullptr);
    EXPECT_EQ(card->PictureView()->geometry(), QRect(1, 13, 95, 71));
    EXPECT_FALSE(card->PictureView()->Picture()->Decoded());
    EXPECT_FALSE(card->Loading());
    EXPECT_TRUE(huge->Failed());
    EXPECT_EQ(huge->InnerPanel()->Caption(), "Too large");

    release.set_value();
    Settle();
    EXPECT_TRUE(card->PictureView()->Picture()->Decoded());
    EXPECT_EQ(card->PictureView()->Picture()->Width(), 80);
    EXPECT_EQ(card->PictureView()->geometry(), QRect(1, 13, 95, 71));
}

// Cards destroyed while their decodes wait or run: nothing reaches them, nothing crashes, and
// the pool forgets them at once.
TEST_F(CardDecodesTest, CardsDestroyedMidDecode)
{
    WriteJpeg(folder_.Host("big.jpg"), 3000, 2000);
    CardDecodePool& pool = CardDecodePool::Shared();
    for (int round = 0; round < 3; ++round) {
        HeldWorkers held;
        ASSERT_TRUE(held.Held());
        std::vector<TImageCard*> cards;
        for (int i = 0; i < 12; ++i) {
            auto* card = new TImageCard(host_.get());
            card->SetFilename(folder_.Win("big.jpg"));
            card->SetHighQuality(false);
            card->setGeometry(10 + 30 * (i % 10), 10 + 30 * (i / 10), 100, 100);
            card->show();
            cards.push_back(card);
        }
        // The first paints ask for the decodes; the held workers keep them waiting. Then the
        // workers take them: destroyed now, or after a little of the work, in the order the
        // list would.
        const auto held_jobs = std::size_t(pool.Workers());
        ASSERT_TRUE(fixture::WaitUntil([&] { return pool.Unfinished() > held_jobs; }));
        held.Release();
        for (int i = 0; i < round * 4; ++i)
            QApplication::processEvents();
        for (TImageCard* card : cards)
            delete card;
        EXPECT_EQ(pool.Unfinished(), 0u);
        EXPECT_EQ(pool.Waiting(), 0u);
        while (pool.Running() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Settle();
    }
}

// The explore pane leaves a folder while the cards of its first screen are decoding: their
// work is cancelled, the next folder's cards load as ever.
TEST_F(CardDecodesTest, AFolderLeftMidDecode)
{
    TestFolder pics("Photos");
    TestFolder other("Other");
    for (int i = 0; i < 12; ++i)
        WriteJpeg(pics.Host(std::string("p").append(std::to_string(10 + i)).append(".jpg")), 2400,
                  1800);
    WriteJpeg(other.Host("q.jpg"), 64, 48);
    QWidget main;
    main.resize(440, 289);
    auto* pane = new TFExplore(&main);
    pane->setGeometry(0, 0, 440, 289);
    main.show();
    CardDecodePool& pool = CardDecodePool::Shared();
    for (int round = 0; round < 3; ++round) {
        HeldWorkers held;
        ASSERT_TRUE(held.Held());
        pane->OpenFolder(pics.Win());
        // The first screen's paints ask for its decodes, which wait for the held workers; then
        // the workers take them, and the folder is left at once or after a little of the work.
        const auto held_jobs = std::size_t(pool.Workers());
        ASSERT_TRUE(fixture::WaitUntil([&] { return pool.Unfinished() > held_jobs; }));
        held.Release();
        for (int i = 0; i < round * 3; ++i)
            QApplication::processEvents();
        pane->OpenFolder(other.Win());
        EXPECT_EQ(pool.Unfinished(), 0u);
        Settle();
        ASSERT_EQ(pane->CardList->Count(), 1);
        TImageCard* card = pane->CardList->Cards(0);
        ASSERT_NE(card->PictureView(), nullptr);
        EXPECT_TRUE(card->PictureView()->Picture()->Decoded());
    }
    while (pool.Running() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Settle();
}

} // namespace
