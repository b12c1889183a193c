// Lays out an application folder: the settings file with the database
// password, a new empty catalogue, and the picture folders. Anything that
// exists already is left exactly as it is.

#include "AppSettings.h"
#include "db/CatalogueSchema.h"
#include "db/DbError.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The catalogue's initial database password. Set-up writes it into the
// application folder's settings file; the programs read it from there.
// TOMEVALE_DB_PASSWORD in the environment chooses another for a new folder.
constexpr const char* kInitialPassword = "Vq#plo3861%K274TD";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: mkcatalogue <application folder>\n";
        return 2;
    }
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    QDir dir;
    for (const char* sub : {"", "/Images", "/System", "/Temp"}) {
        if (!dir.mkpath(folder + QLatin1String(sub))) {
            err << "cannot create " << folder << sub << "\n";
            return 1;
        }
    }
    const QString settingsFile = folder + QStringLiteral("/Tomevale.conf");
    if (!QFileInfo::exists(settingsFile)) {
        QString password = qEnvironmentVariable("TOMEVALE_DB_PASSWORD");
        if (password.isEmpty())
            password = QString::fromLatin1(kInitialPassword);
        if (!tome::appsettings::createSettingsFile(settingsFile, password)) {
            err << "cannot write " << settingsFile << "\n";
            return 1;
        }
    }
    const QString database = folder + QStringLiteral("/Data_Main.mdb");
    if (!QFileInfo::exists(database)) {
        const QString password = tome::appsettings::databasePassword(settingsFile);
        if (password.isEmpty()) {
            err << settingsFile << " holds no database password\n";
            return 1;
        }
        try {
            tome::catalogue::createCatalogueFile(database, password);
        } catch (const tome::DbError& error) {
            QFile::remove(database);
            err << "cannot create the catalogue: " << error.message() << "\n";
            return 1;
        }
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    }
    return 0;
}
