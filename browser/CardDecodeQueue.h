#pragma once
// The card decodes that wait for a worker: the one nearest to the view goes first, and among
// equally near ones the one asked for first. A waiting job can be moved nearer or farther when
// the view scrolls, and taken out when its card goes away.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CardDecodeQueue
{
public:
    // Tickets grow with every job, so that a smaller ticket was asked for earlier.
    using Ticket = std::uint64_t;
    using Work = std::function<void()>;

    void Push(Ticket ticket, int distance, Work work);
    // False when the job no longer waits (it was taken or removed).
    bool SetDistance(Ticket ticket, int distance);
    // True when the job was still waiting; it will not run.
    bool Remove(Ticket ticket);
    // The nearest waiting job, taken out of the queue.
    std::optional<std::pair<Ticket, Work>> TakeNearest();

    bool Empty() const { return jobs_.empty(); }
    std::size_t Size() const { return jobs_.size(); }
    // The waiting tickets in the order they would be taken.
    std::vector<Ticket> Order() const;

private:
    struct Job {
        int distance;
        Work work;
    };
    std::map<Ticket, Job> jobs_;
    std::set<std::pair<int, Ticket>> order_;
};
