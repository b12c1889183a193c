/*
 * Keeps settings as "section/key" values in one INI file per application in the user's writable
 * configuration folder. saveSetting() makes the folder, writes and syncs one value, and checks the
 * status before telling the observer, so the observer hears only of values that were stored.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tome::settingsstore {

namespace {
Observer& observer() {
    static Observer current;
    return current;
}
} // namespace

QString storeFile(const QString& application) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QLatin1Char('/') + application + QStringLiteral(".ini");
}

void saveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    const QString file = storeFile(application);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw SettingsError("The settings folder cannot be created.");
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    // Written now rather than when settings ends, so status() tells of this write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw SettingsError("The setting cannot be written.");
    if (observer())
        observer()({application, section, key, value});
}

QString getSetting(const QString& application, const QString& section, const QString& key) {
    QSettings settings(storeFile(application), QSettings::IniFormat);
    // A value never written reads as an empty string.
    return settings.value(section + QLatin1Char('/') + key).toString();
}

void setObserver(Observer newObserver) {
    observer() = std::move(newObserver);
}

} // namespace tome::settingsstore
