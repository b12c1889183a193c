#pragma once

#include <exception>

namespace tome::forms {

// Runs an event handler's work. A failure that escapes it (the catalogue
// cannot be read or written, a file is gone) shows a clear critical message
// naming the cause and ends the program, rather than crashing it. Writes
// that belong together are grouped in a transaction by the handler, so
// ending here loses no half-written record.
void reportHandlerFailure(const std::exception& error);

template <class Work> bool runGuarded(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        reportHandlerFailure(error);
        return false;
    }
}

} // namespace tome::forms
