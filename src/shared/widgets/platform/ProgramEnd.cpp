#include "platform/ProgramEnd.h"

#include <QApplication>
#include <QWidget>

namespace tome {

namespace {
EndHandler& handlerStore() {
    static EndHandler handler;
    return handler;
}
} // namespace

void endProgram(int exitCode) {
    if (handlerStore()) {
        handlerStore()(exitCode);
        return;
    }
    // Hide rather than close: a window's close handler must not run its own
    // unload work while the program is ending.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(exitCode);
}

void setEndHandler(EndHandler handler) {
    handlerStore() = std::move(handler);
}

} // namespace tome
