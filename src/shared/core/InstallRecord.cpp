#include "InstallRecord.h"

#include "AppFolder.h"
#include "SettingsStore.h"

namespace tome {

void writeInstallRecord() {
    using settingsstore::saveSetting;
    saveSetting(QStringLiteral("Tomevale"), QStringLiteral("V100"), QStringLiteral("Name"),
                QStringLiteral("Tomevale 1.0"));
    saveSetting(QStringLiteral("Tomevale"), QStringLiteral("V100"), QStringLiteral("Code"),
                QStringLiteral("QMP0042170"));
    saveSetting(QStringLiteral("Tomevale"), QStringLiteral("V100"), QStringLiteral("Version"),
                QStringLiteral("1.0.0"));
    // The folder is read afresh for each value: a moved program records where
    // it now lies.
    saveSetting(QStringLiteral("Tomevale"), QStringLiteral("V100"), QStringLiteral("Path"),
                appFolder());
    saveSetting(QStringLiteral("Corvane"), QStringLiteral("Apps"), QStringLiteral("QMP0042170"),
                appFolder());
}

} // namespace tome
