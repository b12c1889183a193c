#include "tools/ToolActions.h"

#include "AppFolder.h"
#include "AppSettings.h"
#include "CatalogueCopy.h"
#include "db/DbError.h"
#include "ErrorBox.h"
#include "InstallRecord.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "SingleInstance.h"
#include "tools/ToolWindow.h"

#include <exception>
#include <QLoggingCategory>

namespace tome::tools {

namespace {

// The tools' error boxes show only their code; the cause goes here, so that
// a catalogue in use, a wrong password and a damaged file can be told apart.
Q_LOGGING_CATEGORY(lcBackup, "tomevale.backup", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRestore, "tomevale.restore", QtWarningMsg)

QString chooseFile(QWidget* window, CommonDialog::Mode mode) {
    CommonDialog dialog;
    dialog.Flags = 0;
    dialog.FileName = QString();
    dialog.Filter = QString::fromLatin1(kBackupFilter);
    if (mode == CommonDialog::Mode::Save)
        dialog.ShowSave(window);
    else
        dialog.ShowOpen(window);
    return dialog.FileName;
}

} // namespace

void backupNow(QWidget* window) {
    msg::show(QStringLiteral("Backup Tool cannot backup your images which are include with the "
                             "software. Please backup them manually. You can find them at "
                             "\"[Program installation folder]\\Images\""),
              msg::Icon::Information, msg::Buttons::Ok);
    try {
        const QString backup = chooseFile(window, CommonDialog::Mode::Save);
        if (backup.isEmpty())
            return;
        {
            BusyWindow busy(window);
            backupCatalogue(databasePath(), backup, BackupRetry(),
                            [&busy](qint64 done, qint64 total) { busy.report(done, total); });
        }
        msg::show(QStringLiteral("Backup completed!"), msg::Icon::Information, msg::Buttons::Ok);
    } catch (const std::exception& error) {
        qCWarning(lcBackup).noquote() << "The backup failed:" << QString::fromUtf8(error.what());
        showErrorBoxAndEnd(QString::fromLatin1(kBackupErrorCode));
    }
}

void restoreNow(QWidget* window) {
    const msg::Answer answer =
        msg::show(QStringLiteral("Are you sure do you want to delete the current database and "
                                 "install new? This option cannot reverse!"),
                  msg::Icon::Question, msg::Buttons::YesNo);
    if (answer != msg::Answer::Yes)
        return;
    try {
        const QString backup = chooseFile(window, CommonDialog::Mode::Open);
        if (!backup.isEmpty()) {
            {
                // A running catalogue program would go on with the replaced,
                // nameless file and lose what it saves; one that starts while
                // the copy runs would open the old file. The restore holds the
                // program's lock meanwhile, or refuses; it lets go before the
                // message, which may stay on screen while the user starts the
                // program on the restored catalogue.
                SingleInstance catalogueProgram(lockFilePath());
                if (!catalogueProgram.tryAcquire())
                    throw DbError(0, QStringLiteral("The catalogue is in use."));
                BusyWindow busy(window);
                restoreCatalogue(backup, databasePath(),
                                 appsettings::databasePassword(settingsFilePath()),
                                 [&busy](qint64 done, qint64 total) { busy.report(done, total); });
            }
            msg::show(QStringLiteral("Restore completed!"), msg::Icon::Information,
                      msg::Buttons::Ok);
        }
        writeInstallRecord();
    } catch (const std::exception& error) {
        qCWarning(lcRestore).noquote() << "The restore failed:" << QString::fromUtf8(error.what());
        showErrorBoxAndEnd(QString::fromLatin1(kRestoreErrorCode));
    }
}

} // namespace tome::tools
