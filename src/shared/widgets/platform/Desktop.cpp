/*
 * Opens files and addresses with QDesktopServices unless a handler is set. A test Script installs
 * a recording handler for its lifetime and removes it when destroyed.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tome::desktop {

namespace {
Handler& handlerStore() {
    static Handler handler;
    return handler;
}
} // namespace

bool open(const QString& fileOrAddress) {
    if (handlerStore())
        return handlerStore()(fileOrAddress);
    // Text containing "://" is taken as an address; anything else is a local path, made absolute
    // against the current folder.
    const QUrl url = fileOrAddress.contains(QStringLiteral("://"))
                         ? QUrl(fileOrAddress)
                         : QUrl::fromLocalFile(QFileInfo(fileOrAddress).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

void setHandler(Handler handler) {
    handlerStore() = std::move(handler);
}

Script::Script(bool opens) {
    setHandler([this, opens](const QString& fileOrAddress) {
        opened_.append(fileOrAddress);
        return opens;
    });
}

Script::~Script() {
    // An empty handler sends open() back to the real desktop.
    setHandler({});
}

} // namespace tome::desktop
