#pragma once
// The clock of the hand-off's time limits: the steady clock, unless a test gives one of its
// own, so that the tests of the limits move time on instead of waiting it out.
#include <chrono>
#include <functional>

using HandOffClock = std::function<std::chrono::steady_clock::time_point()>;

inline std::chrono::steady_clock::time_point HandOffNow(const HandOffClock& clock)
{
    return clock ? clock() : std::chrono::steady_clock::now();
}
