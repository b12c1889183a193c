// A crash at every file operation of one add, one update and one delete of a
// book, through the program's own save rules: the process ends before the
// N-th write, sync or delete (as a kill, with the write cut in half, or as a
// power loss that drops everything not yet synced), a fresh process runs the
// program's real start, and the catalogue must be sound, hold every
// operation that was reported done, the one under way whole or not at all,
// and a counter and reference names that agree with its books.

#include "CatalogueBooks.h"
#include "CrashVfs.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "FileCopy.h"
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <QProcess>
#include <QtTest>
#include <thread>
#include <vector>

using namespace tome;

namespace {

const char* const kOperations[] = {"add", "update", "delete"};

struct Catalogue {
    QMap<qint64, QStringList> books; // BookNo: name, author, translator, publisher,
                                     // category, notes, ISBN
    qint64 counter = -1;
    QSet<QString> authors, publishers, categories;
    QString integrity;
};

QStringList column(Connection& connection, const QString& sql) {
    Query query(connection, SqlStatement(sql));
    QStringList values;
    while (query.next())
        values << query.text(0);
    return values;
}

Catalogue read(const QString& database) {
    Catalogue c;
    Connection connection;
    connection.open(database, TempAppFolder::password());
    c.integrity = column(connection, QStringLiteral("PRAGMA integrity_check")).join(u' ');
    Query books(connection,
                SqlStatement(QStringLiteral(
                    "SELECT BookNo, BookName, BookAuthor, BookTranslator, BookPublisher, "
                    "Category, BookDiscription, ISBN FROM tblBookData")));
    while (books.next()) {
        QStringList fields;
        for (int i = 1; i < 8; ++i)
            fields << books.text(i);
        c.books.insert(books.int64(0), fields);
    }
    c.counter = column(connection, QStringLiteral("SELECT BookClac FROM tblClacData "
                                                  "WHERE SysID = '1'"))
                    .value(0, QStringLiteral("-1"))
                    .toLongLong();
    const auto set = [&](const char* sql) {
        const QStringList names = column(connection, QString::fromLatin1(sql));
        return QSet<QString>(names.begin(), names.end());
    };
    c.authors = set("SELECT AuthorName FROM tblAuthorData");
    c.publishers = set("SELECT PublisherName FROM tblPublisherData");
    c.categories = set("SELECT CategoryName FROM tblCategory");
    return c;
}

// Three books under names of their own, the counter at the last of them.
void makeBase(const QString& database) {
    Connection connection;
    connection.open(database, TempAppFolder::password());
    Transaction transaction(connection);
    const auto run = [&](const QString& sql, const QVariantList& values = {}) {
        connection.execute(SqlStatement(sql, values));
    };
    run(QStringLiteral("INSERT INTO tblAuthorData (AuthorName) VALUES ('Base Author')"));
    run(QStringLiteral("INSERT INTO tblPublisherData (PublisherName) VALUES ('Base Publisher')"));
    run(QStringLiteral("INSERT INTO tblCategory (CategoryName) VALUES ('Base Category')"));
    for (int no = 1; no <= 3; ++no)
        run(QStringLiteral("INSERT INTO tblBookData (BookNo, ISBN, BookName, BookAuthor, "
                           "BookTranslator, BookPublisher, Category, BookDiscription) "
                           "VALUES (?, ?, ?, 'Base Author', 'Base Author', 'Base Publisher', "
                           "'Base Category', '(None)')"),
            {no, QStringLiteral("isbn-%1").arg(no), QStringLiteral("Book %1").arg(no)});
    run(QStringLiteral("UPDATE tblClacData SET BookClac = 3 WHERE SysID = '1'"));
    transaction.commit();
}

// Whether each operation's whole effect is there (1), none of it (0), or a
// part (-1).
int addState(const Catalogue& c) {
    const bool book = c.books.contains(4);
    const bool whole =
        book && c.books[4] == QStringList{"Crash added",     "Crash Author",   "Crash Author",
                                          "Crash Publisher", "Crash Category", "added",
                                          "978-0-crash"} &&
        c.counter == 4 && c.authors.contains("Crash Author") &&
        c.publishers.contains("Crash Publisher") && c.categories.contains("Crash Category");
    const bool none = !book && c.counter == 3 && !c.authors.contains("Crash Author") &&
                      !c.publishers.contains("Crash Publisher") &&
                      !c.categories.contains("Crash Category");
    return whole ? 1 : none ? 0 : -1;
}

int updateState(const Catalogue& c) {
    const QStringList book = c.books.value(2);
    if (book == QStringList{"Crash renamed", "Base Author", "Crash Translator", "Base Publisher",
                            "Base Category", "updated", "isbn-2"} &&
        c.authors.contains("Crash Translator"))
        return 1;
    if (book == QStringList{"Book 2", "Base Author", "Base Author", "Base Publisher",
                            "Base Category", "(None)", "isbn-2"} &&
        !c.authors.contains("Crash Translator"))
        return 0;
    return -1;
}

int deleteState(const Catalogue& c) {
    if (!c.books.contains(3))
        return 1;
    return c.books[3] == QStringList{"Book 3",         "Base Author",   "Base Author",
                                     "Base Publisher", "Base Category", "(None)",
                                     "isbn-3"}
               ? 0
               : -1;
}

struct Figures {
    int trials = 0;
    int failures = 0;
    int lost = 0; // trials that lost an operation reported done
    QStringList problems;
};

// One trial in a folder of its own: the probe crashes at operation n (or runs
// to its end), then the program starts on what it left.
struct Trial {
    bool ran = false; // the probe and the start ran as they should
    QString problem;  // what the catalogue shows wrong, if anything
    bool lost = false;
    long operations = 0; // counted by a run that came to its end
};

Trial runTrial(const QByteArray& baseBytes, const QByteArray& settings, const QString& mode,
               long n) {
    Trial t;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Data_Main.mdb")), baseBytes);
    writeFile(dir.filePath(QStringLiteral("Tomevale.conf")), settings);
    QDir(dir.path()).mkdir(QStringLiteral("config"));
    QProcess probe;
    probe.start(QStringLiteral(CRASH_PROBE), {dir.path(), mode, QString::number(n)});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit)
        return t;
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const bool crashed = probe.exitCode() == crashvfs::kCrashExit;
    if (!crashed && probe.exitCode() != 0) {
        t.problem = QString::fromUtf8(probe.readAllStandardError());
        return t;
    }
    int acked = 0;
    for (const QString& line : lines) {
        acked += line.startsWith(QLatin1String("ACK ")) ? 1 : 0;
        if (line.startsWith(QLatin1String("OPS ")))
            t.operations = line.mid(4).toLong();
    }
    t.ran = true;
    const StartRun start = runStartup(dir.path(), dir.filePath(QStringLiteral("Tomevale.lock")),
                                      std::nullopt, dir.filePath(QStringLiteral("config")));
    if (start.code != 0) {
        t.problem = QStringLiteral("the start failed (%1)").arg(start.code);
        return t;
    }
    const Catalogue c = read(dir.filePath(QStringLiteral("Data_Main.mdb")));
    const int states[] = {addState(c), updateState(c), deleteState(c)};
    if (c.integrity != QLatin1String("ok")) {
        t.problem = QStringLiteral("integrity: ") + c.integrity.left(80);
        return t;
    }
    for (int i = 0; i < 3; ++i) {
        const char* what = kOperations[i];
        if (i < acked && states[i] != 1) {
            t.problem = QStringLiteral("%1 reported done but not there").arg(what);
            t.lost = true;
        } else if (i == acked && crashed && states[i] < 0) {
            t.problem = QStringLiteral("%1 under way left in part").arg(what);
        } else if (i > acked && states[i] != 0) {
            t.problem = QStringLiteral("%1 never started but there").arg(what);
        }
        if (!t.problem.isEmpty())
            return t;
    }
    if (c.books.size() != 2 + (states[0] == 1 ? 1 : 0) + (states[2] == 1 ? 0 : 1))
        t.problem = QStringLiteral("books appeared or vanished");
    return t;
}

} // namespace

class TestCrashSweep : public QObject {
    Q_OBJECT

private:
    TempAppFolder base_;
    QMap<QString, Figures> figures_;

private slots:
    void initTestCase() { makeBase(base_.database()); }

    void crashAtEveryFileOperation_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("kill") << "kill";
        QTest::newRow("torn write") << "torn";
        QTest::newRow("power loss") << "power";
    }
    void crashAtEveryFileOperation() {
        QFETCH(QString, mode);
        Figures& figures = figures_[mode];
        const QByteArray base = fileBytes(base_.database());
        const QByteArray settings = fileBytes(base_.path() + QStringLiteral("/Tomevale.conf"));
        const Trial whole = runTrial(base, settings, mode, 0);
        QVERIFY2(whole.ran && whole.problem.isEmpty(), qPrintable(whole.problem));
        QVERIFY(whole.operations > 10);
        // Every operation, and one past the last: the run that ends of
        // itself. The trials are independent processes, run side by side.
        const long last = whole.operations + 1;
        std::vector<Trial> trials(size_t(last + 1));
        std::atomic<long> next{1};
        std::vector<std::thread> workers;
        const unsigned width = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned w = 0; w < width; ++w)
            workers.emplace_back([&] {
                for (long n; (n = next++) <= last;)
                    trials[size_t(n)] = runTrial(base, settings, mode, n);
            });
        for (std::thread& worker : workers)
            worker.join();
        for (long n = 1; n <= last; ++n) {
            const Trial& t = trials[size_t(n)];
            QVERIFY2(t.ran,
                     qPrintable(QStringLiteral("trial %1 did not run: %2").arg(n).arg(t.problem)));
            ++figures.trials;
            if (!t.problem.isEmpty()) {
                ++figures.failures;
                figures.lost += t.lost ? 1 : 0;
                figures.problems
                    << QStringLiteral("crash at operation %1: %2").arg(n).arg(t.problem);
            }
        }
        QVERIFY2(figures.failures == 0, qPrintable(figures.problems.mid(0, 8).join(u'\n')));
    }

    void cleanupTestCase() {
        qInfo("%-12s %7s %9s %10s", "scenario", "trials", "failures", "data lost");
        for (auto it = figures_.cbegin(); it != figures_.cend(); ++it)
            qInfo("%-12s %7d %9d %10d", qPrintable(it.key()), it->trials, it->failures, it->lost);
    }
};

QTEST_MAIN(TestCrashSweep)
#include "test_crash_sweep.moc"
