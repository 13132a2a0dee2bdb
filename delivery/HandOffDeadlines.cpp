#include "HandOffDeadlines.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// How often the watch looks: a small part of any sensible header time.
constexpr std::chrono::milliseconds kLook(100);

} // namespace

HandOffDeadlines::HandOffDeadlines(std::chrono::milliseconds headerTime, HandOffClock clock)
    : headerTime_(headerTime), clock_(std::move(clock)), watch_([this] { Watch(); })
{
}

HandOffDeadlines::~HandOffDeadlines()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    watch_.join();
    for (const auto& [connection, held] : held_)
        ::close(held.Fd);
}

void HandOffDeadlines::Opened(const void* connection, int fd)
{
    const int copy = ::dup(fd);
    if (copy < 0)
        return;             // not watched: the idle time-out still bounds it
    ::ioctl(copy, FIOCLEX); // no program started meanwhile keeps the connection alive
    std::lock_guard<std::mutex> lock(mutex_);
    held_[connection] = {copy, true, HandOffNow(clock_)};
}

void HandOffDeadlines::HeadersDone(const void* connection)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto it = held_.find(connection); it != held_.end())
        it->second.Waiting = false;
}

void HandOffDeadlines::AnswerDone(const void* connection)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto it = held_.find(connection); it != held_.end()) {
        it->second.Waiting = true;
        it->second.Since = HandOffNow(clock_);
    }
}

void HandOffDeadlines::Closed(const void* connection)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto it = held_.find(connection); it != held_.end()) {
        ::close(it->second.Fd);
        held_.erase(it);
    }
}

int HandOffDeadlines::CutConnections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cut_;
}

int HandOffDeadlines::OpenConnections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(held_.size());
}

void HandOffDeadlines::Watch()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, kLook, [this] { return ending_; })) {
        const auto now = HandOffNow(clock_);
        for (auto& [connection, held] : held_) {
            if (held.Waiting && now - held.Since >= headerTime_) {
                // The server sees the end of the connection and closes it on its own thread.
                ::shutdown(held.Fd, SHUT_RDWR);
                held.Waiting = false;
                ++cut_;
            }
        }
    }
}
