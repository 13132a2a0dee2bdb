/*
 * Keeps waiting jobs in two structures that must change together: jobs_ finds a job by ticket, and
 * order_ sorts pairs of distance and ticket, so its first entry is the next to run. It does no
 * locking; the caller must.
 */
#include "CardDecodeQueue.h"

void CardDecodeQueue::Push(Ticket ticket, int distance, Work work)
{
    // Without this, a ticket pushed twice would keep its old job and gain a second entry in
    // order_.
    Remove(ticket);
    jobs_.emplace(ticket, Job{distance, std::move(work)});
    order_.emplace(distance, ticket);
}

bool CardDecodeQueue::SetDistance(Ticket ticket, int distance)
{
    const auto it = jobs_.find(ticket);
    if (it == jobs_.end())
        return false;
    if (it->second.distance != distance) {
        // The old distance is part of the key, so the entry is erased before the distance changes.
        order_.erase({it->second.distance, ticket});
        it->second.distance = distance;
        order_.emplace(distance, ticket);
    }
    return true;
}

bool CardDecodeQueue::Remove(Ticket ticket)
{
    const auto it = jobs_.find(ticket);
    if (it == jobs_.end())
        return false;
    order_.erase({it->second.distance, ticket});
    jobs_.erase(it);
    return true;
}

std::optional<std::pair<CardDecodeQueue::Ticket, CardDecodeQueue::Work>>
CardDecodeQueue::TakeNearest()
{
    if (order_.empty())
        return std::nullopt;
    const Ticket ticket = order_.begin()->second;
    order_.erase(order_.begin());
    const auto it = jobs_.find(ticket);
    Work work = std::move(it->second.work);
    jobs_.erase(it);
    return std::make_pair(ticket, std::move(work));
}

std::vector<CardDecodeQueue::Ticket> CardDecodeQueue::Order() const
{
    std::vector<Ticket> tickets;
    tickets.reserve(order_.size());
    for (const auto& entry : order_)
        tickets.push_back(entry.second);
    return tickets;
}
