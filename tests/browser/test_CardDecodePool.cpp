// The worker pool of the card decodes: nearest card first, again after the view scrolls;
// cancelled and destroyed cards get no result; the pool itself goes away cleanly.
#include "BrowserTestSupport.h"
#include "CardDecodePool.h"
#include "CardDecodeQueue.h"
#include "WaitUntil.h"

#include <QTest>
#include <atomic>
#include <climits>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace
{

using Ticket = CardDecodeQueue::Ticket;

TEST(CardDecodeQueue, NearestFirstThenOldestFirst)
{
    struct Step {
        enum Kind { Push, Move, Remove } kind;
        Ticket ticket;
        int distance;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Ticket> order;
    } cases[] = {
        {"by distance", {{Step::Push, 1, 30}, {Step::Push, 2, 0}, {Step::Push, 3, 10}}, {2, 3, 1}},
        {"equal distance keeps the order asked",
         {{Step::Push, 1, 5}, {Step::Push, 2, 5}, {Step::Push, 3, 5}},
         {1, 2, 3}},
        {"moved nearer",
         {{Step::Push, 1, 0}, {Step::Push, 2, 200}, {Step::Move, 2, 0}, {Step::Move, 1, 105}},
         {2, 1}},
        {"removed", {{Step::Push, 1, 0}, {Step::Push, 2, 1}, {Step::Remove, 1, 0}}, {2}},
        {"moving or removing a job that is gone changes nothing",
         {{Step::Push, 1, 3}, {Step::Move, 9, 0}, {Step::Remove, 9, 0}},
         {1}},
        {"pushed again replaces",
         {{Step::Push, 1, 50}, {Step::Push, 2, 10}, {Step::Push, 1, 0}},
         {1, 2}},
        {"hidden cards last", {{Step::Push, 1, INT_MAX}, {Step::Push, 2, 1000}}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardDecodeQueue queue;
        for (const Step& s : c.steps) {
            if (s.kind == Step::Push)
                queue.Push(s.ticket, s.distance, [] {});
            else if (s.kind == Step::Move)
                queue.SetDistance(s.ticket, s.distance);
            else
                queue.Remove(s.ticket);
        }
        EXPECT_EQ(queue.Order(), c.order);
        std::vector<Ticket> taken;
        while (auto job = queue.TakeNearest())
            taken.push_back(job->first);
        EXPECT_EQ(taken, c.order);
        EXPECT_TRUE(queue.Empty());
    }
}

// A window of 300 x 200 with a scrolled surface inside a 300 x 100 view, as the explore pane
// holds its cards.
class PoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        view_ = new QWidget(window_.get());
        view_->setGeometry(0, 50, 300, 100);
        surface_ = new QWidget(view_);
        surface_->setGeometry(0, 0, 300, 2000);
        window_->show();
    }

    QWidget* Card(int x, int y)
    {
        auto* card = new QWidget(surface_);
        card->setGeometry(x, y, 100, 100);
        card->show();
        return card;
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        return fixture::WaitUntil(condition);
    }

    std::unique_ptr<QWidget> window_;
    QWidget* view_ = nullptr;
    QWidget* surface_ = nullptr;
};

TEST_F(PoolTest, DistanceToTheView)
{
    struct Case {
        int x, y;
        bool shown;
        int distance;
    } cases[] = {
        {0, 0, true, 0},      {150, 50, true, 0},  {0, 99, true, 0},       {0, 100, true, 0},
        {0, 105, true, 5},    {0, 310, true, 210}, {250, 0, true, 0},      {305, 0, true, 5},
        {310, 120, true, 30}, {0, -101, true, 1},  {0, 0, false, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        QWidget* card = Card(c.x, c.y);
        card->setVisible(c.shown);
        EXPECT_EQ(DistanceToView(card), c.distance);
        delete card;
    }
    // The view scrolled down by 300: the card at 310 comes into view.
    QWidget* card = Card(0, 310);
    surface_->move(0, -300);
    EXPECT_EQ(DistanceToView(card), 0);
    EXPECT_EQ(DistanceToView(window_.get()), 0);
}

// One worker held at a gate while the jobs are asked for, so that the order is the queue's.
class HeldPool
{
public:
    HeldPool() : pool(1)
    {
        std::promise<void> started;
        pool.Submit(
            &anchor_,
            [&started, gate = gate_.get_future().share()] {
                started.set_value();
                gate.wait();
            },
            [] {});
        started.get_future().wait();
    }
    ~HeldPool() { Open(); }
    void Open()
    {
        if (!open_)
            gate_.set_value();
        open_ = true;
    }
    CardDecodePool pool;

private:
    QWidget anchor_;
    std::promise<void> gate_;
    bool open_ = false;
};

TEST_F(PoolTest, NearestCardsFirstAndAgainAfterScrolling)
{
    HeldPool held;
    std::mutex mutex;
    std::vector<int> ran, delivered;
    const int places[] = {600, 0, 300, 110, 1200};
    std::vector<QWidget*> cards;
    for (int i = 0; i < 5; ++i) {
        cards.push_back(Card(0, places[i]));
        held.pool.Submit(
            cards.back(),
            [&, i] {
                std::lock_guard lock(mutex);
                ran.push_back(i);
            },
            [&, i] { delivered.push_back(i); });
    }
    // Scrolled to 600: the card there is in view, the first ones farthest.
    surface_->move(0, -600);
    Settle();
    held.Open();
    ASSERT_TRUE(WaitFor([&] { return delivered.size() == 5; }));
    const std::vector<int> order = {0, 2, 3, 1, 4}; // 1 and 4 are as far: 1 came first
    EXPECT_EQ(ran, order);
    EXPECT_EQ(held.pool.Unfinished(), 0u);
}

TEST_F(PoolTest, CancelledOrDestroyedCardsGetNoResult)
{
    HeldPool held;
    std::atomic<int> runs{0};
    std::vector<std::string> delivered;
    QWidget* cancelled = Card(0, 0);
    QWidget* destroyed = Card(0, 0);
    QWidget* kept = Card(0, 0);
    const Ticket t = held.pool.Submit(
        cancelled, [&] { ++runs; }, [&] { delivered.push_back("cancelled"); });
    held.pool.Submit(
        destroyed, [&] { ++runs; }, [&] { delivered.push_back("destroyed"); });
    held.pool.Submit(
        kept, [&] { ++runs; }, [&] { delivered.push_back("kept"); });
    held.pool.Cancel(t);
    delete destroyed;
    held.Open();
    ASSERT_TRUE(WaitFor([&] { return held.pool.Unfinished() == 0; }));
    Settle();
    EXPECT_EQ(runs.load(), 2) << "the cancelled job never ran";
    EXPECT_EQ(delivered, std::vector<std::string>{"kept"});
}

TEST_F(PoolTest, ACardDestroyedWhileItsDecodeRunsGetsNothing)
{
    CardDecodePool pool(2);
    std::promise<void> started, release;
    auto gate = release.get_future().share();
    bool delivered = false;
    QWidget* card = Card(0, 0);
    pool.Submit(
        card,
        [&started, gate] {
            started.set_value();
            gate.wait();
        },
        [&] { delivered = true; });
    started.get_future().wait();
    EXPECT_EQ(pool.Running(), 1u);
    delete card;
    release.set_value();
    ASSERT_TRUE(WaitFor([&] { return pool.Running() == 0; }));
    Settle();
    EXPECT_FALSE(delivered);
}

TEST_F(PoolTest, CancelWhileRunningDropsTheResult)
{
    CardDecodePool pool(1);
    std::promise<void> started, release;
    auto gate = release.get_future().share();
    bool delivered = false;
    const Ticket t = pool.Submit(
        Card(0, 0),
        [&started, gate] {
            started.set_value();
            gate.wait();
        },
        [&] { delivered = true; });
    started.get_future().wait();
    pool.Cancel(t);
    release.set_value();
    bool next = false;
    pool.Submit(
        Card(0, 0), [] {}, [&] { next = true; });
    ASSERT_TRUE(WaitFor([&] { return next; }));
    EXPECT_FALSE(delivered);
}

TEST_F(PoolTest, APoolGoesAwayWithJobsWaitingAndRunning)
{
    std::atomic<int> runs{0};
    bool delivered = false;
    std::promise<void> started, release;
    {
        CardDecodePool pool(1);
        pool.Submit(
            Card(0, 0),
            [&started, gate = release.get_future().share()] {
                started.set_value();
                gate.wait();
            },
            [&] { delivered = true; });
        started.get_future().wait();
        // The running job is let go only when the pool drops the waiting ones.
        struct OpensWhenDropped {
            explicit OpensWhenDropped(std::promise<void>& p) : release(p) {}
            ~OpensWhenDropped() { release.set_value(); }
            std::promise<void>& release;
        };
        auto opener = std::make_shared<OpensWhenDropped>(release);
        for (int i = 0; i < 20; ++i)
            pool.Submit(
                Card(0, 0), [&runs, opener] { ++runs; }, [&] { delivered = true; });
        opener.reset();
    }
    Settle();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(delivered);
}

TEST_F(PoolTest, WithoutWorkersAJobRunsAtOnce)
{
    CardDecodePool pool(0);
    EXPECT_EQ(pool.Workers(), 0);
    std::vector<std::string> steps;
    pool.Submit(
        Card(0, 0), [&] { steps.push_back("work"); }, [&] { steps.push_back("done"); });
    steps.push_back("after");
    EXPECT_EQ(steps, (std::vector<std::string>{"work", "done", "after"}));

    // Switching to workers and back: what still waits runs before the switch returns.
    pool.SetWorkers(2);
    EXPECT_EQ(pool.Workers(), 2);
    bool done = false;
    pool.Submit(
        Card(0, 0), [] {}, [&] { done = true; });
    pool.SetWorkers(0);
    Settle();
    EXPECT_TRUE(done);
}

// Many cards at once, half of them cancelled or destroyed at random moments: every kept card
// gets exactly its own result, and no other.
TEST_F(PoolTest, ManyCardsSomeGoneOnTheWay)
{
    CardDecodePool pool(2);
    constexpr int kCards = 300;
    std::vector<QWidget*> cards;
    std::vector<Ticket> tickets;
    std::vector<int> results(kCards, 0);
    std::vector<std::shared_ptr<int>> outputs;
    for (int i = 0; i < kCards; ++i) {
        cards.push_back(Card(0, 105 * (i % 40)));
        auto out = std::make_shared<int>(-1);
        outputs.push_back(out);
        tickets.push_back(pool.Submit(
            cards[i], [out, i] { *out = i * 7; }, [&results, out, i] { results[i] += *out; }));
        if (i % 4 == 1)
            pool.Cancel(tickets[i]);
        if (i % 4 == 2) {
            delete cards[i];
            cards[i] = nullptr;
        }
        if (i % 25 == 0)
            QApplication::processEvents();
    }
    ASSERT_TRUE(WaitFor([&] { return pool.Unfinished() == 0; }));
    for (int i = 0; i < kCards; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i], i % 4 == 1 || i % 4 == 2 ? 0 : i * 7);
    }
}

} // namespace
