#pragma once
// The worker pool that decodes the cards' pictures, so that the window never waits for a
// decode. One worker per core takes the waiting job whose card is nearest to the view; the
// result goes back to the GUI thread, and only to a card that still wants it.
#include "CardDecodeQueue.h"

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QSocketNotifier;
class QWidget;

// How far a widget is from the part of the window where it can be seen: 0 when some of it is
// in view, else the gap in pixels across and down added up. A hidden widget is farthest.
int DistanceToView(const QWidget* widget);

class CardDecodePool : public QObject
{
    Q_OBJECT
public:
    using Ticket = CardDecodeQueue::Ticket;
    // Runs on a worker. It may read files and make images, and never touches a widget.
    using Work = std::function<void()>;
    // Runs on the GUI thread after its work, unless the job was cancelled first.
    using Done = std::function<void()>;

    // With no workers, every job runs at once on the thread that submits it.
    explicit CardDecodePool(int workers, QObject* parent = nullptr);
    // Waiting jobs are dropped; jobs that run are let finish, and their results dropped.
    ~CardDecodePool() override;

    // The program's pool: one worker per core, made at the first use, gone with the application.
    static CardDecodePool& Shared();

    // GUI thread only. Queues `work` for `card`, ordered by the card's distance to the view;
    // `done` runs when the work has ended, never after Cancel(ticket) and never once the card
    // is destroyed. Returns the ticket to cancel it by; 0 when there are no workers and the job
    // has run already.
    Ticket Submit(QWidget* card, Work work, Done done);
    // GUI thread only. A waiting job will not run; a running one's result is dropped.
    void Cancel(Ticket ticket);
    // GUI thread only. Orders the waiting jobs again by where their cards are now. Runs by
    // itself when a card or a widget around it moves, changes size, shows or hides.
    void Reprioritise();

    int Workers() const { return int(threads_.size()); }
    // Jobs not yet delivered nor cancelled.
    std::size_t Unfinished() const { return pending_.size(); }
    // Jobs that no worker has taken yet, and jobs that a worker runs now.
    std::size_t Waiting() const;
    std::size_t Running() const;
    // Stops the workers after the jobs they run and starts `workers` new ones; the benchmark
    // compares the pool with decoding on the GUI thread (0 workers) this way.
    void SetWorkers(int workers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        QPointer<QWidget> card;
        Done done;
    };

    void StartWorkers(int workers);
    void StopWorkers();
    void WorkerLoop();
    void Deliver();
    void WatchAround(QWidget* card);
    void ScheduleReprioritise();

    // GUI thread only.
    std::unordered_map<Ticket, Pending> pending_;
    std::unordered_set<QObject*> watched_;
    Ticket lastTicket_ = 0;
    bool reprioritisePosted_ = false;

    // Shared with the workers, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    CardDecodeQueue queue_;
    std::vector<Ticket> finished_;
    std::size_t running_ = 0;
    bool stopping_ = false;

    std::vector<std::thread> threads_;
    // A worker that finishes a job rings this; the GUI thread then takes the results.
    int bell_ = -1;
    QSocketNotifier* bellNotifier_ = nullptr;
};
