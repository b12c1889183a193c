#include "frmRestore.h"
#include "platform/MessageBox.h"
#include "ui/Style.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tomemend"));
    tome::ui::applyApplicationStyle(app);
    tome::msg::setProgramTitle(QStringLiteral("Restore Tool"));
    frmRestore window;
    window.show();
    return QApplication::exec();
}
