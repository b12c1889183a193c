#include "start/Startup.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "db/CatalogueSchema.h"
#include "db/DbError.h"
#include "ErrorBox.h"
#include "forms/frmSplash.h"
#include "InstallRecord.h"
#include "platform/MessageBox.h"
#include "SingleInstance.h"

#include <exception>

StartResult Main(tome::SingleInstance& instance) {
    if (!instance.tryAcquire()) {
        tome::msg::show(QStringLiteral("Application is already running!"),
                        tome::msg::Icon::Exclamation, tome::msg::Buttons::Ok);
        return StartResult::AlreadyRunning;
    }
    try {
        if (DbConnection().isOpen())
            DbConnection().close();
        ConnectionString = tome::databasePath();
        const QString password = tome::appsettings::databasePassword(tome::settingsFilePath());
        if (password.isEmpty())
            throw tome::DbError(0, QStringLiteral("The database password is not set."));
        DbConnection().open(ConnectionString, password);
        // A file that opens is not yet a catalogue: an empty or foreign
        // database would otherwise fail later, in the middle of the user's
        // work. It is only read here, never written.
        tome::catalogue::verifyCatalogue(DbConnection());
        tome::writeInstallRecord();
        form<frmSplash>()->show();
    } catch (const std::exception&) {
        DbConnection().close();
        tome::showErrorBoxAndEnd(QString::fromLatin1(tome::kStartupErrorCode));
        return StartResult::Failed;
    }
    return StartResult::Running;
}
