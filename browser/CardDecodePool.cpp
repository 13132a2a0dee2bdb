/*
 * Runs picture work on threads and hands the results back to the GUI thread. Submit records the
 * callback in pending_ and puts the work in the shared queue; a worker takes the nearest job, runs
 * it, adds its ticket to finished_ and rings an event descriptor. The socket notifier then calls
 * Deliver, which matches tickets with pending_ and runs the callbacks. Events on watched widgets
 * lead to Reprioritise. The mutex guards the queue, finished_ and the two worker flags, while
 * pending_ stays with the GUI thread and needs no lock.
 */
#include "CardDecodePool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace
{

constexpr int kFarthest = INT_MAX;

// The gap between two ranges [a, a + aSize) and [b, b + bSize); 0 when they overlap.
int Gap(int a, int aSize, int b, int bSize)
{
    // For a card at 700 of size 100 and a view from 0 to 600, the terms are 0, -800 and 100, so
    // the gap is 100.
    return std::max({0, b - (a + aSize), a - (b + bSize)});
}

} // namespace

int DistanceToView(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return kFarthest;
    // Positions are mapped to the window so that the card and the widgets around it compare in one
    // coordinate system.
    const QWidget* window = widget->window();
    if (widget == window)
        return 0;
    const QRect own(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // What can be seen is what every widget around it leaves in view.
    QRect view = window->rect();
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        view &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    if (view.isEmpty())
        return kFarthest;
    const long long gap =
        static_cast<long long>(Gap(own.x(), own.width(), view.x(), view.width())) +
        Gap(own.y(), own.height(), view.y(), view.height());
    // The sum is formed in 64 bits so it cannot overflow, and capped one below kFarthest so that a
    // card in a shown area still sorts before a hidden one.
    return int(std::min<long long>(gap, kFarthest - 1));
}

CardDecodePool::CardDecodePool(int workers, QObject* parent) : QObject(parent)
{
    // Non-blocking, because SetWorkers may call Deliver when nothing has rung, and the read there
    // must not hang the GUI thread.
    bell_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (bell_ < 0)
        throw std::runtime_error("The card decode pool cannot make its event descriptor");
    bellNotifier_ = new QSocketNotifier(bell_, QSocketNotifier::Read, this);
    connect(bellNotifier_, &QSocketNotifier::activated, this, &CardDecodePool::Deliver);
    StartWorkers(workers);
}

CardDecodePool::~CardDecodePool()
{
    {
        std::lock_guard lock(mutex_);
        queue_ = CardDecodeQueue();
    }
    // The workers write to bell_, so they are joined before it is closed; the notifier goes first
    // too, so that Qt does not watch a closed descriptor.
    StopWorkers();
    delete bellNotifier_;
    ::close(bell_);
}

CardDecodePool& CardDecodePool::Shared()
{
    // The application owns the pool and deletes it; the QPointer then turns null instead of
    // dangling.
    static QPointer<CardDecodePool> shared;
    if (!shared) {
        // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        shared = new CardDecodePool(cores, QCoreApplication::instance());
    }
    return *shared;
}

void CardDecodePool::StartWorkers(int workers)
{
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this] { WorkerLoop(); });
}

void CardDecodePool::StopWorkers()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Workers test stopping_ before the queue, so waiting jobs stay queued, and SetWorkers can
    // leave them to the new threads.
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    // Cleared after the joins; otherwise threads started later would quit at once.
    stopping_ = false;
}

void CardDecodePool::SetWorkers(int workers)
{
    StopWorkers();
    StartWorkers(std::max(0, workers));
    if (workers <= 0) {
        // Nothing would take what still waits: it runs here, now.
        std::unique_lock lock(mutex_);
        while (auto job = queue_.TakeNearest()) {
            lock.unlock();
            job->second();
            lock.lock();
            finished_.push_back(job->first);
        }
        lock.unlock();
        // This also delivers what the stopped workers had finished but the notifier had not yet
        // passed on.
        Deliver();
    }
}

std::size_t CardDecodePool::Waiting() const
{
    std::lock_guard lock(mutex_);
    return queue_.Size();
}

std::size_t CardDecodePool::Running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

CardDecodePool::Ticket CardDecodePool::Submit(QWidget* card, Work work, Done done)
{
    if (threads_.empty()) {
        work();
        done();
        return 0;
    }
    // Tickets start at 1, which leaves 0 free for a job that ran at once; Cancel(0) finds nothing
    // and does nothing.
    const Ticket ticket = ++lastTicket_;
    pending_.emplace(ticket, Pending{card, std::move(done)});
    WatchAround(card);
    const int distance = DistanceToView(card);
    {
        std::lock_guard lock(mutex_);
        queue_.Push(ticket, distance, std::move(work));
    }
    wake_.notify_one();
    return ticket;
}

void CardDecodePool::Cancel(Ticket ticket)
{
    if (pending_.erase(ticket) == 0)
        return;
    std::lock_guard lock(mutex_);
    // If a worker has already taken the job, this removes nothing; Deliver then finds no pending
    // entry and skips the result.
    queue_.Remove(ticket);
}

void CardDecodePool::WorkerLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.Empty(); });
        if (stopping_)
            return;
        auto job = queue_.TakeNearest();
        ++running_;
        lock.unlock();
        try {
            job->second();
        } catch (...) {
            // The work reports its failures in its result; nothing may end the worker.
        }
        job->second = nullptr; // what the work holds goes here, outside the lock
        lock.lock();
        --running_;
        // Only the first result of a batch rings. Later ones join the list that Deliver will take
        // as a whole.
        const bool ring = finished_.empty();
        finished_.push_back(job->first);
        if (ring) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(bell_, &one, sizeof one);
        }
    }
}

void CardDecodePool::Deliver()
{
    // The bell is read before the list is taken. The other way round, a worker could add a result
    // and ring in between, and the read would swallow that ring and leave the result lying.
    std::uint64_t rings = 0;
    [[maybe_unused]] const ssize_t n = ::read(bell_, &rings, sizeof rings);
    std::vector<Ticket> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (const Ticket ticket : finished) {
        const auto it = pending_.find(ticket);
        if (it == pending_.end())
            continue; // cancelled while it ran
        // The entry is moved out and erased before the callback runs, because the callback may
        // submit or cancel jobs and so change pending_.
        Pending job = std::move(it->second);
        pending_.erase(it);
        if (job.card)
            job.done();
    }
}

void CardDecodePool::WatchAround(QWidget* card)
{
    for (QWidget* w = card; w; w = w->parentWidget()) {
        if (!watched_.insert(w).second)
            break; // the widgets around it are watched already
        w->installEventFilter(this);
        // The pointer serves only as a key; dropping it lets a later widget at the same address be
        // watched.
        connect(w, &QObject::destroyed, this, [this, w] { watched_.erase(w); });
    }
}

bool CardDecodePool::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        ScheduleReprioritise();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CardDecodePool::ScheduleReprioritise()
{
    // A burst of move and resize events, as in scrolling, posts a single reordering.
    if (reprioritisePosted_ || pending_.empty())
        return;
    reprioritisePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reprioritisePosted_ = false;
            Reprioritise();
        },
        Qt::QueuedConnection);
}

void CardDecodePool::Reprioritise()
{
    // Distances are measured before locking, so workers are not held up by widget geometry.
    // SetDistance ignores tickets that have been taken meanwhile.
    std::vector<std::pair<Ticket, int>> distances;
    distances.reserve(pending_.size());
    for (const auto& [ticket, job] : pending_)
        distances.emplace_back(ticket, DistanceToView(job.card));
    std::lock_guard lock(mutex_);
    for (const auto& [ticket, distance] : distances)
        queue_.SetDistance(ticket, distance);
}
