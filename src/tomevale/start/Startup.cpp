#include "start/Startup.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "booklist/CatalogueSnapshot.h"
#include "db/CatalogueJournal.h"
#include "db/CatalogueSchema.h"
#include "db/DbError.h"
#include "ErrorBox.h"
#include "forms/frmSplash.h"
#include "InstallRecord.h"
#include "platform/MessageBox.h"
#include "ProgramSetUp.h"
#include "SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <sqlite3.h>
#include <unistd.h>

namespace tome::start {

namespace {

// The start-up's error box shows only its code; the cause goes here, so that
// a lock, a wrong password and a damaged file can be told apart.
Q_LOGGING_CATEGORY(lcStartup, "tomevale.startup", QtWarningMsg)

// A catalogue that cannot be written would be found out only at the first
// save, with the user's typing lost: the file and its folder (where the
// journal goes) must both take writes.
void requireWritable(const QString& database) {
    const QByteArray file = QFile::encodeName(database);
    const QByteArray folder = QFile::encodeName(QFileInfo(database).absolutePath());
    const bool fileWritable = ::access(file.constData(), W_OK) == 0;
    if (!fileWritable || ::access(folder.constData(), W_OK | X_OK) != 0)
        throw tome::DbError(SQLITE_READONLY,
                            QStringLiteral("The catalogue cannot be written (%1: %2).")
                                .arg(QFile::decodeName(fileWritable ? folder : file),
                                     QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

StartResult Main(tome::SingleInstance& instance) {
    try {
        // A lock file that cannot serve (a folder, say) tells nothing of
        // another copy: it is an error of the start, not a running copy.
        if (!instance.tryAcquire()) {
            tome::msg::show(QStringLiteral("Application is already running!"),
                            tome::msg::Icon::Exclamation, tome::msg::Buttons::Ok);
            return StartResult::AlreadyRunning;
        }
        if (app::DbConnection().isOpen())
            app::DbConnection().close();
        app::ConnectionString = tome::databasePath();
        const QString password = tome::appsettings::databasePassword(tome::settingsFilePath());
        if (password.isEmpty())
            throw tome::DbError(0, QStringLiteral("The database password is not set."));
        tome::catalogue::settleInterruptedRestore(app::ConnectionString);
        requireWritable(app::ConnectionString);
        const bool recovers =
            QFileInfo(tome::catalogue::journalPath(app::ConnectionString)).size() > 0;
        app::DbConnection().open(app::ConnectionString, password);
        if (sqlite3_db_readonly(app::DbConnection().handle(), "main") != 0)
            throw tome::DbError(SQLITE_READONLY,
                                QStringLiteral("The catalogue cannot be written."));
        // A file that opens is not yet a catalogue: an empty or foreign
        // database would otherwise fail later, in the middle of the user's
        // work. It is only read here, never written.
        tome::catalogue::verifyCatalogue(app::DbConnection());
        // Opening played a journal back: a damaged one could have left a
        // damaged catalogue that would otherwise open without a word.
        if (recovers)
            tome::catalogue::quickCheck(app::DbConnection());
        // The main window lists every book when the splash has shown for a
        // second: they are read meanwhile.
        tome::booklist::startEarlyReading(app::DbConnection(), app::ConnectionString, password);
        tome::writeInstallRecord();
        app::form<forms::frmSplash>()->show();
    } catch (const std::exception& error) {
        qCWarning(lcStartup).noquote() << "The start failed:" << QString::fromUtf8(error.what());
        app::DbConnection().close();
        tome::showErrorBoxAndEnd(QString::fromLatin1(tome::kStartupErrorCode));
        return StartResult::Failed;
    }
    return StartResult::Running;
}

void setUpTomevale(QApplication& app) {
    tome::setUpProgram(app, QStringLiteral("Tomevale"), QStringLiteral("Tomevale 1.0"));
}

} // namespace tome::start
