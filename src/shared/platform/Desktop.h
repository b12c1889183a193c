#pragma once

#include <functional>
#include <QString>

namespace tome::desktop {

// Opens a file or a web address with the desktop's own handler. Returns false
// when nothing could open it.
bool open(const QString& fileOrAddress);

// Tests record what would have been opened.
using Handler = std::function<bool(const QString&)>;
void setHandler(Handler handler);

} // namespace tome::desktop
