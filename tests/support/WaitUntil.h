#pragma once
// The one wait of the tests: until what a test checks holds. The limit only bounds a wait that
// would never end; the result is the condition's own, never the clock's. Qt's events, posted
// ones and deferred deletes included, are delivered while it waits when there is an
// application, so a condition that a queued signal makes true comes true.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <chrono>
#include <thread>

namespace fixture
{

// The bound of a wait on a loaded machine: far beyond what any condition takes on an idle one.
inline constexpr std::chrono::milliseconds kWaitLimit{60000};

// Looks at `condition` until it holds or `limit` passed; returns its last answer.
template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit = kWaitLimit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace fixture
