/*
 * Finds the program's folder, from a test override when one is set or else the executable's own
 * folder, cleaned and without a trailing "/", and builds each data path beside it. Every path
 * function calls appFolder() afresh, so an override set later changes all of them.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tome {

namespace {
QString& overrideFolder() {
    // Empty until set; setting an empty text again brings back the executable's folder.
    static QString folder;
    return folder;
}
} // namespace

QString appFolder() {
    QString folder = overrideFolder();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir::cleanPath(folder);
    // The size test keeps the root "/" as it is.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void setAppFolderOverride(const QString& folder) {
    overrideFolder() = folder;
}

QString databasePath() {
    return appFolder() + QLatin1Char('/') + QLatin1String(kDatabaseFileName);
}
QString imagesFolder() {
    return appFolder() + QStringLiteral("/Images/");
}
QString systemFolder() {
    return appFolder() + QStringLiteral("/System/");
}
QString tempFolder() {
    return appFolder() + QStringLiteral("/Temp/");
}
QString settingsFilePath() {
    return appFolder() + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}
QString helpFilePath() {
    return appFolder() + QLatin1Char('/') + QLatin1String(kHelpFileName);
}
QString lockFilePath() {
    return appFolder() + QLatin1Char('/') + QLatin1String(kLockFileName);
}

} // namespace tome
