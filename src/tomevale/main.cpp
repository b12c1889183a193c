#include "AppFolder.h"
#include "SingleInstance.h"
#include "start/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpTomevale(app);
    tome::SingleInstance instance(tome::lockFilePath());
    switch (Main(instance)) {
    case StartResult::AlreadyRunning:
        return 0;
    case StartResult::Failed:
        return 1;
    case StartResult::Running:
        break;
    }
    return QApplication::exec();
}
