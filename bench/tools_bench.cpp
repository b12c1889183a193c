// Times the backup and the restore tool's copies of a large catalogue beside
// a plain copy of the same file made durable (read, write, fsync: what `cp`
// followed by a sync does), and the checks a restore runs on the file
// (SQLite's quick_check and integrity_check on their own, the latter as the
// restore runs it), and how long a start takes to judge a hot journal left
// by a change cut short: when the file's page 1 is still the journal's (the
// change had not written it) and when it is not (the catalogue is read as
// the playback would leave it).
//
//   tools_bench [--dir DIR] [--books N] [--runs N]
//
// The catalogue is made once in DIR/N (default /tmp/tomevale-bench/1000000)
// by tomevale_bench's own generator, and kept for later runs. Every figure
// is taken with the file in the page cache: the median of the runs.

#include "AppFolder.h"
#include "AppSettings.h"
#include "BenchSupport.h"
#include "CatalogueCopy.h"
#include "db/CatalogueJournal.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/JournalJudge.h"
#include "db/Query.h"

#include <fcntl.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tome;
using namespace bench;

namespace {

const QString kPassword = QStringLiteral("Vq#plo3861%K274TD");

// The floor: every byte read once and written once, then made durable.
void plainCopy(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) {
        bench::out() << "cannot open " << from << " or " << to << Qt::endl;
        std::exit(1);
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        if (::write(out, buffer.data(), size_t(n)) != n) {
            bench::out() << "cannot write " << to << Qt::endl;
            std::exit(1);
        }
    }
    ::fsync(out);
    ::close(out);
    ::close(in);
}

double quickCheckMs(const QString& path) {
    return timeMs([&] {
        Connection connection;
        connection.open(path, kPassword, Connection::OpenMode::ReadOnlyAsIs);
        catalogue::quickCheck(connection);
    });
}

// As the restore runs it on its copy.
double integrityCheckMs(const QString& path) {
    return timeMs([&] {
        Connection connection;
        connection.open(path, kPassword, Connection::OpenMode::ReadOnlyAsIs);
        catalogue::integrityCheck(connection);
    });
}

struct Row {
    QString what;
    std::vector<double> times;
};

// Runs a change of the catalogue in a child process that ends before its
// commit, or commits it; with a small page cache the change writes pages
// into the file before its commit, so its journal is hot.
void changeInChild(const QString& database, bool commit) {
    const pid_t child = ::fork();
    if (child == 0) {
        Connection connection;
        connection.open(database, kPassword);
        connection.execute(SqlStatement(QStringLiteral("PRAGMA cache_size = 10")));
        connection.execute(SqlStatement(QStringLiteral("PRAGMA cache_spill = ON")));
        connection.execute(SqlStatement(QStringLiteral("BEGIN IMMEDIATE")));
        connection.execute(
            SqlStatement(QStringLiteral("PRAGMA user_version = %1").arg(commit ? 1 : 2)));
        connection.execute(SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookName = BookName || '.' WHERE BookNo <= ?"),
            {5000}));
        if (commit)
            connection.execute(SqlStatement(QStringLiteral("COMMIT")));
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0) {
        out() << "the change in a child process failed" << Qt::endl;
        std::exit(1);
    }
}

QByteArray firstPage(const QString& database) {
    QFile file(database);
    return file.open(QIODevice::ReadOnly) ? file.read(Connection::kNewPageSize) : QByteArray();
}

double judgeMs(const QString& database, catalogue::JournalVerdict expected) {
    catalogue::JournalVerdict verdict{};
    const double ms =
        timeMs([&] { verdict = catalogue::judgeHotJournal(database, kPassword).verdict; });
    if (verdict != expected) {
        out() << "the journal was not judged as expected" << Qt::endl;
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(
        QCoreApplication::arguments().mid(1),
        QStringLiteral("usage: tools_bench [--dir /tmp/tomevale-bench] "
                       "[--books 1000000] [--runs 5]"),
        {QStringLiteral("--dir"), QStringLiteral("--books"), QStringLiteral("--runs")});
    const QString books = QString::number(options.number(QStringLiteral("--books"), 1000000));
    const QString folder =
        options.text(QStringLiteral("--dir"), QStringLiteral("/tmp/tomevale-bench")) + "/" + books;
    const qint64 runs = options.number(QStringLiteral("--runs"), 5);
    const QString database = folder + QStringLiteral("/Data_Main.mdb");
    if (!QFileInfo::exists(database)) {
        out() << "making a catalogue of " << books << " books in " << folder << " ..." << Qt::endl;
        const QString maker = QCoreApplication::applicationDirPath() + "/tomevale_bench";
        if (QProcess::execute(maker, {QStringLiteral("--generate"), books, folder}) != 0)
            return 1;
    }
    setAppFolderOverride(folder);
    const QString backup = folder + QStringLiteral("/bench-backup.bdb");
    const QString plain = folder + QStringLiteral("/bench-plain.bdb");
    // The restore goes to a catalogue of its own, so the measured one stays.
    const QString restored = folder + QStringLiteral("/restored/Data_Main.mdb");
    QDir().mkpath(QFileInfo(restored).absolutePath());
    plainCopy(database, restored);

    Row copyRow{QStringLiteral("plain copy + fsync"), {}};
    Row backupRow{QStringLiteral("backup (Tomekeep's copy)"), {}};
    Row restoreRow{QStringLiteral("restore (Tomemend's check and copy)"), {}};
    Row quickRow{QStringLiteral("quick_check alone"), {}};
    Row integrityRow{QStringLiteral("integrity_check alone (as the restore)"), {}};
    Row unchangedRow{QStringLiteral("hot journal judged, page 1 as it was"), {}};
    Row playedRow{QStringLiteral("hot journal judged, page 1 rewritten"), {}};
    // A change cut short in a copy: page 1 as the journal has it, and an
    // older page 1 of the same catalogue, as a commit that had written page
    // 1 leaves the file (its decrypted page 1 differs from the journal's).
    const QString interrupted = folder + QStringLiteral("/interrupted/Data_Main.mdb");
    QDir().mkpath(QFileInfo(interrupted).absolutePath());
    plainCopy(database, interrupted);
    changeInChild(interrupted, true);
    const QByteArray current = firstPage(interrupted);
    changeInChild(interrupted, false);
    if (!catalogue::hasHotJournal(interrupted)) {
        out() << "the change cut short left no hot journal" << Qt::endl;
        return 1;
    }
    const QByteArray older = firstPage(database);
    const auto putFirstPage = [&](const QByteArray& page) {
        QFile file(interrupted);
        if (!file.open(QIODevice::ReadWrite) || file.write(page) != page.size()) {
            out() << "cannot write " << interrupted << Qt::endl;
            std::exit(1);
        }
    };
    // One run warms the page cache for all.
    plainCopy(database, plain);
    for (qint64 run = 0; run < runs; ++run) {
        // Both write a new file: neither frees the pages of an old one
        // before it writes, which would favour it.
        QFile::remove(plain);
        copyRow.times.push_back(timeMs([&] { plainCopy(database, plain); }));
        QFile::remove(backup);
        backupRow.times.push_back(timeMs([&] { tools::backupCatalogue(database, backup); }));
        restoreRow.times.push_back(
            timeMs([&] { tools::restoreCatalogue(backup, restored, kPassword); }));
        quickRow.times.push_back(quickCheckMs(database));
        integrityRow.times.push_back(integrityCheckMs(database));
        putFirstPage(current);
        unchangedRow.times.push_back(
            judgeMs(interrupted, catalogue::JournalVerdict::FirstPageUnchanged));
        putFirstPage(older);
        playedRow.times.push_back(judgeMs(interrupted, catalogue::JournalVerdict::PlaybackSound));
    }
    QFile::remove(plain);
    QFile::remove(backup);
    // The restored and the interrupted catalogues are more copies of the
    // large file: only the measured one is kept for later runs.
    QDir(QFileInfo(restored).absolutePath()).removeRecursively();
    QDir(QFileInfo(interrupted).absolutePath()).removeRecursively();

    const double floor = median(copyRow.times);
    const double integrity = median(integrityRow.times);
    out() << "catalogue: " << books << " books, " << QFileInfo(database).size() / 1e6
          << " MB; median of " << runs << " runs, page cache warm" << Qt::endl;
    for (const Row* row :
         {&copyRow, &backupRow, &restoreRow, &quickRow, &integrityRow, &unchangedRow, &playedRow})
        out() << qSetFieldWidth(40) << Qt::left << row->what << qSetFieldWidth(0)
              << QString::number(median(row->times), 'f', 0) << " ms" << Qt::endl;
    out() << "backup / plain copy:                          "
          << QString::number(median(backupRow.times) / floor, 'f', 2) << Qt::endl;
    out() << "restore - integrity_check:                    "
          << QString::number(median(restoreRow.times) - integrity, 'f', 0) << " ms" << Qt::endl;
    out() << "restore / (plain copy + integrity_check):     "
          << QString::number(median(restoreRow.times) / (floor + integrity), 'f', 2) << Qt::endl;
    return 0;
}
