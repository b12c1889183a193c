// The catalogue program's real start in a process of its own, for tests that
// look at what a start makes of a catalogue left by a crash, a kill or
// another user, or of a copy that runs already: prints every message box's
// text and ends with 0 when the program would run, 1 on the start-up error
// path, 2 for a second copy. Without a lock file it takes the program's own
// lock, as the program does. With --stay, a copy that runs prints a unit
// separator and goes on running, holding its lock, until its standard input
// closes.

#include "app/modVariables.h"
#include "AppFolder.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "SingleInstance.h"
#include "start/Startup.h"

#include <cstdio>
#include <QApplication>

using namespace tome::app;
using namespace tome::start;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    const bool stay = !args.isEmpty() && args.first() == QLatin1String("--stay");
    if (stay)
        args.removeFirst();
    if (args.size() != 1 && args.size() != 2) {
        std::fprintf(stderr, "usage: startup_probe [--stay] APP_FOLDER [LOCK_FILE]\n");
        return 3;
    }
    tome::setAppFolderOverride(args[0]);
    tome::msg::setHandler([](const tome::msg::Request& request) {
        // Each box ends with a record separator; its text keeps its own breaks.
        std::printf("%s\x1e", request.text.toUtf8().constData());
        return request.defaultButton;
    });
    tome::setEndHandler([](int) {});
    tome::SingleInstance instance(args.size() == 2 ? args[1] : tome::lockFilePath());
    const StartResult result = Main(instance);
    if (stay && result == StartResult::Running) {
        std::printf("\x1f");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    std::fflush(stdout);
    DbConnection().close();
    switch (result) {
    case StartResult::Running:
        return 0;
    case StartResult::Failed:
        return 1;
    case StartResult::AlreadyRunning:
        return 2;
    }
    return 3;
}
