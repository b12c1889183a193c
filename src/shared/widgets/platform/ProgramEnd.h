#pragma once

#include <functional>

namespace tome {

// Ends the program at once: every window closes and the event loop returns
// the code. Tests replace it to see that the program would have ended.
void endProgram(int exitCode);
using EndHandler = std::function<void(int)>;
void setEndHandler(EndHandler handler);

} // namespace tome
