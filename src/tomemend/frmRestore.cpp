/*
 * Builds the restore tool's window on the shared tool window, adds a rule and an italic red
 * warning, and hands the window to the restore action on each press of the button;
 * setUpRestoreTool names the program Tomemend.
 */
#include "frmRestore.h"

#include "ProgramSetUp.h"
#include "tools/ToolActions.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace tome::ui;

frmRestore::frmRestore()
    : ToolWindow({QStringLiteral("frmRestore"), QStringLiteral("Tomevale - Restore Tool"), 3570,
                  QStringLiteral(":/tomemend/tomemend.png"),
                  QStringLiteral("Click 'Restore Now' button to start restore process."),
                  QStringLiteral("cmdRestore"), QStringLiteral("Restore Now")}),
      Line1(new QFrame(this)),
      Label2(new QLabel(QStringLiteral("ATTENTION : By clicking 'Restore Now' you'll lost all "
                                       "current data in the database."),
                        this)) {
    Line1->setObjectName(QStringLiteral("Line1"));
    // Line1 is a plain horizontal rule one pixel thick.
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
    Line1->setGeometry(twRect(0, 3120, 7200, 15));

    Label2->setObjectName(QStringLiteral("Label2"));
    QFont italic = dialogFont();
    italic.setItalic(true);
    Label2->setFont(italic);
    // The label's palette is copied and only its text colour changed, so the warning shows dark
    // red while every other role stays as it was.
    QPalette palette = Label2->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label2->setPalette(palette);
    Label2->setGeometry(twRect(120, 3240, 6975, 255));

    connect(button(), &QPushButton::clicked, this, &frmRestore::cmdRestore_Click);
}

void frmRestore::cmdRestore_Click() {
    tome::tools::restoreNow(this);
}

void setUpRestoreTool(QApplication& app) {
    tome::setUpProgram(app, QStringLiteral("Tomemend"), QStringLiteral("Restore Tool"));
}
