/*
 * Builds a throw-away application folder for one test, captures Qt's log messages, and reads and
 * writes whole files. TempAppFolder makes three temporary folders and points XDG_CONFIG_HOME,
 * XDG_RUNTIME_DIR and the application folder override at them. It then writes the settings file
 * and, for Catalogue::Create, the catalogue as well. Its destructor clears the override and puts
 * both variables back. LogCapture gathers every message into its own list until it is destroyed.
 */
#include "TestSupport.h"

#include "AppFolder.h"
#include "AppSettings.h"
#include "db/CatalogueSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>
#include <unistd.h>

namespace {
// QTemporaryDir replaces the trailing XXXXXX with random characters, so each folder gets a fresh
// name under `base`, or under QDir::tempPath() when `base` is empty.
QString folderTemplate(const QString& base) {
    return (base.isEmpty() ? QDir::tempPath() : base) + QLatin1Char('/') +
           QCoreApplication::applicationName() + QStringLiteral("-XXXXXX");
}
} // namespace

TempAppFolder::TempAppFolder(Catalogue catalogue, const QString& base)
    : dir_(folderTemplate(base)), config_(folderTemplate(base)), runtime_(folderTemplate(base)) {
    if (!dir_.isValid() || !config_.isValid() || !runtime_.isValid())
        throw std::runtime_error("no temporary folder");
    // qgetenv gives a null array for an unset variable, which lets the destructor unset it again
    // rather than leave it set but empty.
    oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    tome::setAppFolderOverride(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("Images"));
    QDir(dir_.path()).mkpath(QStringLiteral("System"));
    QDir(dir_.path()).mkpath(QStringLiteral("Temp"));
    tome::appsettings::createSettingsFile(tome::settingsFilePath(), password());
    if (catalogue == Catalogue::Create)
        tome::catalogue::createCatalogueFile(database(), password());
}

TempAppFolder::~TempAppFolder() {
    tome::setAppFolderOverride(QString());
    const auto restore = [](const char* name, const QByteArray& old) {
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    };
    restore("XDG_CONFIG_HOME", oldConfigHome_);
    restore("XDG_RUNTIME_DIR", oldRuntime_);
}

QString TempAppFolder::database() const {
    return dir_.path() + QStringLiteral("/Data_Main.mdb");
}

QString TempAppFolder::password() {
    return QStringLiteral("Vq#plo3861%K274TD");
}

namespace {

LogCapture* g_capture = nullptr;

} // namespace

LogCapture::LogCapture() {
    g_capture = this;
    // Qt takes a plain function here, so the handler cannot capture this and reaches the capture
    // through g_capture instead; a message without a category is stored under an empty one.
    previous_ = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (g_capture)
                g_capture->entries_.append(
                    {type, QString::fromLatin1(context.category ? context.category : ""), text});
        });
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous_);
    g_capture = nullptr;
}

QStringList LogCapture::warnings(const QString& category) const {
    QStringList texts;
    for (const Entry& entry : entries_) {
        if (entry.type == QtWarningMsg && entry.category == category)
            texts << entry.text;
    }
    return texts;
}

QString LogCapture::all() const {
    QStringList lines;
    for (const Entry& entry : entries_)
        lines << entry.category + QStringLiteral(": ") + entry.text;
    return lines.join(u'\n');
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    file.write(bytes);
}

QByteArray hotJournalBytes() {
    QByteArray bytes("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    bytes.append(QByteArray(4088, '\x5a'));
    return bytes;
}
