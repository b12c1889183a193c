#pragma once

#include <functional>
#include <QString>
#include <QStringList>

namespace tome::desktop {

// Opens a file or a web address with the desktop's own handler. Returns false
// when nothing could open it.
bool open(const QString& fileOrAddress);

// Tests record what would have been opened.
using Handler = std::function<bool(const QString&)>;
void setHandler(Handler handler);

// A test's script: records every file and address the program asks the
// desktop to open, and answers that it opened or that nothing could.
class Script {
public:
    explicit Script(bool opens = true);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    const QStringList& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    QStringList opened_;
};

} // namespace tome::desktop
