#pragma once
// Runs one event handler. An error that the handler raises and does not handle itself ends the
// handler and is shown by the standard error report; the program then goes on.
#include <exception>
#include <utility>

#include "Dialogs.h"

template <class Handler> void RunHandler(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        platform::ShowException(e);
    }
}
