#include "CatalogueBooks.h"

#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "TestSupport.h"

#include <grp.h>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>
#include <unistd.h>

void addBooks(const QString& database, int first, int count) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    tome::Transaction transaction(connection);
    for (int no = first; no < first + count; ++no)
        connection.execute(tome::SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName, BookDiscription) "
                           "VALUES (?, ?, ?)"),
            {no, QStringLiteral("Book %1").arg(no), QString(2000, QChar(u'a' + no % 26))}));
    transaction.commit();
}

int bookCount(const QString& database) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    tome::catalogue::verifyCatalogue(connection);
    tome::Query query(connection,
                      tome::SqlStatement(QStringLiteral("SELECT count(*) FROM tblBookData")));
    if (!query.next())
        throw std::runtime_error("no count");
    return int(query.int64(0));
}

void interruptChange(const QString& database, bool firstPageJournaled) {
    const int code = QProcess::execute(QStringLiteral(CATALOGUE_PROBE),
                                       {firstPageJournaled ? QStringLiteral("interrupt-change")
                                                           : QStringLiteral("interrupt-spill"),
                                        database});
    if (code != 3)
        throw std::runtime_error("the interrupted change did not run");
}

QByteArray anotherCataloguesJournal(int books) {
    QTemporaryDir other;
    const QString database = other.filePath(QStringLiteral("Data_Main.mdb"));
    tome::catalogue::createCatalogueFile(database, TempAppFolder::password());
    addBooks(database, 1, books);
    interruptChange(database);
    return fileBytes(database + QStringLiteral("-journal"));
}

namespace {

quint32 be32(const QByteArray& bytes, qsizetype at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

} // namespace

QList<JournalRecord> journalRecords(const QByteArray& journal) {
    QList<JournalRecord> records;
    const qsizetype sector = be32(journal, 20);
    const qsizetype recordBytes = qsizetype(be32(journal, 24)) + 8;
    for (quint32 i = 0; i < be32(journal, 8); ++i) {
        const qsizetype at = sector + i * recordBytes;
        records.append({at, be32(journal, at)});
    }
    return records;
}

void tearRecord(QByteArray& journal, const JournalRecord& record) {
    const qsizetype counted = record.at + 4 + be32(journal, 24) - 200;
    journal[counted] = char(journal[counted] ^ 0x40);
}

SharedTempFolder::SharedTempFolder() : dir_(QStringLiteral("/tmp/tomevale-shared-XXXXXX")) {
    if (!dir_.isValid() ||
        !QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ExeGroup | QFile::ExeOther))
        throw std::runtime_error("no shared temporary folder");
}

StartRun runStartup(const QString& appFolder, const QString& lockFile, std::optional<uid_t> asUser,
                    const QString& configHome) {
    QString probe = QStringLiteral(STARTUP_PROBE);
    std::optional<SharedTempFolder> probeFolder;
    if (asUser) {
        // The probe is linked only to the system's libraries, so a copy runs
        // from anywhere.
        probeFolder.emplace();
        probe = probeFolder->path() + QStringLiteral("/startup_probe");
        if (!QFile::copy(QStringLiteral(STARTUP_PROBE), probe) ||
            !QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther))
            throw std::runtime_error("cannot copy the start-up probe");
    }
    QProcess process;
    if (!configHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        process.setProcessEnvironment(environment);
    }
    if (asUser) {
        const uid_t user = *asUser;
        process.setChildProcessModifier([user] {
            // Root's own groups go too, or the child would keep their rights.
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                ::_exit(4);
        });
    }
    process.start(probe,
                  lockFile.isEmpty() ? QStringList{appFolder} : QStringList{appFolder, lockFile});
    StartRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = process.exitCode();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    run.boxes = out.split(QChar(0x1e), Qt::SkipEmptyParts);
    run.log = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void giveToUser(const QString& path, uid_t user) {
    ::chown(QFile::encodeName(path).constData(), user, user);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chown(QFile::encodeName(it.next()).constData(), user, user);
}
