#include "AppFolder.h"
#include "db/CatalogueJournal.h"
#include "frmRestore.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    try {
        // A restore cut short may have left the catalogue's journal aside.
        tome::catalogue::settleInterruptedRestore(tome::databasePath());
    } catch (const std::exception&) {
        // The press of the button settles it again and reports a failure.
    }
    setUpRestoreTool(app);
    frmRestore window;
    window.show();
    return QApplication::exec();
}
