#include "forms/frmTomevale.h"

#include "platform/ProgramEnd.h"
#include "ui/Style.h"

#include <QCloseEvent>

frmTomevale::frmTomevale() {
    setObjectName(QStringLiteral("frmTomevale"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Corvane Tomevale 1.0"));
    tome::ui::setBackground(this);
    resize(960, 640);
    LoadBooks();
}

void frmTomevale::LoadBooks() {}

void frmTomevale::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    tome::endProgram(0);
}
