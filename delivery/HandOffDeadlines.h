#pragma once
// The hand-off server's bound on slow peers: a connection has a few seconds, from its start or
// from the end of its last answer, to finish the headers of its next request. Trickling one
// byte at a time does not buy more, as it would against an idle time-out alone; once the time
// is up the connection's socket is shut, and the server closes it and frees its place.
#include "HandOffClock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

class HandOffDeadlines
{
public:
    explicit HandOffDeadlines(std::chrono::milliseconds headerTime, HandOffClock clock = {});
    ~HandOffDeadlines(); // ends the watch and lets go of every socket it still holds
    HandOffDeadlines(const HandOffDeadlines&) = delete;
    HandOffDeadlines& operator=(const HandOffDeadlines&) = delete;

    // A connection started on socket fd; connection is only a key. The watch keeps a copy of
    // the socket until Closed, so that it never shuts a number the system gave to another.
    void Opened(const void* connection, int fd);
    // Its request's headers are complete: no bound until its answer is done.
    void HeadersDone(const void* connection);
    // Its answer is done: the time for the next request's headers starts now.
    void AnswerDone(const void* connection);
    void Closed(const void* connection);

    // Connections shut for taking too long so far.
    int CutConnections() const;
    // Connections started and not yet closed.
    int OpenConnections() const;

private:
    struct Held {
        int Fd = -1;
        bool Waiting = true;
        std::chrono::steady_clock::time_point Since;
    };
    void Watch();

    const std::chrono::milliseconds headerTime_;
    const HandOffClock clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    int cut_ = 0;
    std::map<const void*, Held> held_;
    std::thread watch_;
};
