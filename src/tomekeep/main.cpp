/*
 * Starts the backup tool: sets the application name, style and message-box title before building
 * the window, then runs the event loop.
 */
#include "frmBackup.h"
#include "platform/MessageBox.h"
#include "ui/Style.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tomekeep"));
    tome::ui::applyApplicationStyle(app);
    tome::msg::setProgramTitle(QStringLiteral("Backup Tool"));
    frmBackup window;
    window.show();
    return QApplication::exec();
}
