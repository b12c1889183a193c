/*
 * Sets up the application, then acts on the single-instance check: exits with 0 when another copy
 * runs, 1 on failure, otherwise runs the event loop.
 */
#include "AppFolder.h"
#include "SingleInstance.h"
#include "start/Startup.h"

#include <QApplication>

namespace start = tome::start;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    start::setUpTomevale(app);
    tome::SingleInstance instance(tome::lockFilePath());
    switch (start::Main(instance)) {
    case start::StartResult::AlreadyRunning:
        return 0;
    case start::StartResult::Failed:
        return 1;
    case start::StartResult::Running:
        break;
    }
    return QApplication::exec();
}
