/*
 * Sets the application name, the catalogue's font and the title of every message box in one call.
 */
#include "ProgramSetUp.h"

#include "platform/MessageBox.h"
#include "ui/Style.h"

#include <QApplication>

namespace tome {

void setUpProgram(QApplication& app, const QString& name, const QString& title) {
    QApplication::setApplicationName(name);
    ui::applyApplicationStyle(app);
    msg::setProgramTitle(title);
}

} // namespace tome
