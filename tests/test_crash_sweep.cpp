// A crash at every file operation of one add, one update and one delete of a
// book, through the program's own save rules: the process ends before the
// N-th write, sync or delete (as a kill, with the write cut in half, or as a
// power loss that drops everything not yet synced), a fresh process runs the
// program's real start, and the catalogue must be sound, hold every
// operation that was reported done, the one under way whole or not at all,
// and a counter and reference names that agree with its books.
//
// The same for a restore of a backup at every step it takes in the folder
// (naming the copy, each rename and removal, each sync): after a power loss
// any of the name changes that no folder sync had made durable may have
// reached the disk or not. The next start, in the folder or in a copy of it,
// must find the old catalogue or the backup, whole, and nothing left over.

#include "CatalogueBooks.h"
#include "CrashVfs.h"
#include "db/Connection.h"
#include "db/JournalJudge.h"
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

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A copy of the folder's files under new inodes, as a copy of the folder
// to another disk or by a file manager makes it.
void copyFolder(const QString& from, const QString& to) {
    for (const QString& name : filesIn(from))
        writeFile(to + u'/' + name, fileBytes(from + u'/' + name));
}

struct Figures {
    int trials = 0;
    int failures = 0;
    int lost = 0; // trials that lost an operation reported done
    QStringList problems;
    // How the start judged the journals the crashes left.
    QMap<catalogue::JournalVerdict, int> verdicts;
};

// One trial in a folder of its own: the probe crashes at operation n (or runs
// to its end), then the program starts on what it left.
struct Trial {
    bool ran = false; // the probe and the start ran as they should
    QString problem;  // what the catalogue shows wrong, if anything
    bool lost = false;
    long operations = 0; // counted by a run that came to its end
    catalogue::JournalVerdict verdict = catalogue::JournalVerdict::NoHotJournal;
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
    // Judged here as the start judges it, which must write nothing.
    const QString database = dir.filePath(QStringLiteral("Data_Main.mdb"));
    const QByteArray left = fileBytes(database);
    t.verdict = catalogue::judgeHotJournal(database, TempAppFolder::password()).verdict;
    if (fileBytes(database) != left) {
        t.problem = QStringLiteral("judging the journal wrote into the catalogue");
        return t;
    }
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

// The folder a restore starts from: the catalogue (44 books; with `hot`, a
// change of them cut short, its journal beside it), its settings and a
// backup of four books taken from the same catalogue earlier, so the backup
// opens with the same key as the journal's pages.
struct RestoreScene {
    QMap<QString, QByteArray> files;
    int oldBooks = 44;
    int newBooks = 4;

    explicit RestoreScene(bool hot) {
        TempAppFolder folder;
        addBooks(folder.database(), 1, newBooks);
        copyWholeFile(folder.database(), folder.path() + QStringLiteral("/four.bdb"));
        addBooks(folder.database(), newBooks + 1, oldBooks - newBooks);
        if (hot)
            interruptChange(folder.database());
        for (const QString& name : filesIn(folder.path()))
            files.insert(name, fileBytes(folder.path() + u'/' + name));
    }
};

struct RestoreRun {
    int exit = -1;
    QString output;
};

RestoreRun runRestore(const QString& folder, const QString& keep, const QString& mode, long n,
                      unsigned reached) {
    QProcess probe;
    probe.start(QStringLiteral(CRASH_PROBE),
                {QStringLiteral("restore"), folder, folder + QStringLiteral("/four.bdb"), keep,
                 mode, QString::number(n), QString::number(reached)});
    RestoreRun run;
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit)
        return run;
    run.exit = probe.exitCode();
    run.output = QString::fromUtf8(probe.readAllStandardOutput() + probe.readAllStandardError());
    return run;
}

// What the next start finds in the folder: empty when it is the old
// catalogue or the backup, whole, with nothing left beside it.
QString checkAfterRestore(const RestoreScene& scene, const QString& folder, bool completed,
                          bool& lost) {
    QTemporaryDir aside;
    const StartRun start = runStartup(folder, aside.filePath(QStringLiteral("Tomevale.lock")),
                                      std::nullopt, aside.path());
    lost = true;
    if (start.code != 0)
        return QStringLiteral("the start failed (%1)").arg(start.code);
    const QString database = folder + QStringLiteral("/Data_Main.mdb");
    int books = -1;
    QString integrity;
    try {
        const Catalogue c = read(database);
        books = int(c.books.size());
        integrity = c.integrity;
    } catch (const std::exception& error) {
        return QStringLiteral("the catalogue cannot be read: ") + QString::fromUtf8(error.what());
    }
    if (integrity != QLatin1String("ok"))
        return QStringLiteral("integrity: ") + integrity.left(80);
    if (books != scene.oldBooks && books != scene.newBooks)
        return QStringLiteral("%1 books: neither catalogue").arg(books);
    lost = false;
    if (books == scene.newBooks && fileBytes(database) != scene.files.value("four.bdb"))
        return QStringLiteral("the restored catalogue is not the backup");
    if (completed && books != scene.newBooks)
        return QStringLiteral("a restore that ended is not there");
    const QStringList expected{"Data_Main.mdb", "Tomevale.conf", "four.bdb"};
    if (filesIn(folder) != expected)
        return QStringLiteral("left in the folder: ") + filesIn(folder).join(u' ');
    return {};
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
            ++figures.verdicts[t.verdict];
            if (!t.problem.isEmpty()) {
                ++figures.failures;
                figures.lost += t.lost ? 1 : 0;
                figures.problems
                    << QStringLiteral("crash at operation %1: %2").arg(n).arg(t.problem);
            }
        }
        QVERIFY2(figures.failures == 0, qPrintable(figures.problems.mid(0, 8).join(u'\n')));
        // Crashes cut a commit short both before and after it wrote page 1:
        // the file's page 1 answers the first at once, and the second is
        // read as the playback would leave it.
        if (mode != QLatin1String("torn"))
            QVERIFY(figures.verdicts.value(catalogue::JournalVerdict::FirstPageUnchanged) > 0);
        QVERIFY(figures.verdicts.value(catalogue::JournalVerdict::PlaybackSound) > 0);
        QCOMPARE(figures.verdicts.value(catalogue::JournalVerdict::Refused), 0);
    }

    void restoreCutShortAtEveryFolderStep_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("hot");
        for (const bool hot : {true, false}) {
            const char* journal = hot ? "hot journal" : "no journal";
            QTest::addRow("kill, %s", journal) << "kill" << hot;
            QTest::addRow("power loss, %s", journal) << "power" << hot;
        }
    }
    void restoreCutShortAtEveryFolderStep() {
        QFETCH(QString, mode);
        QFETCH(bool, hot);
        Figures& figures = figures_[QStringLiteral("restore %1%2").arg(mode, hot ? ", hot" : "")];
        const RestoreScene scene(hot);
        const auto layOut = [&](const QString& folder) {
            for (auto it = scene.files.cbegin(); it != scene.files.cend(); ++it)
                writeFile(folder + u'/' + it.key(), it.value());
        };
        // A run to the end counts the steps and how many wait for a sync.
        QList<int> pending;
        long operations = 0;
        {
            QTemporaryDir folder;
            QTemporaryDir keep;
            layOut(folder.path());
            const RestoreRun whole = runRestore(folder.path(), keep.path(), mode, 0, 0);
            QVERIFY2(whole.exit == 0, qPrintable(whole.output));
            for (const QString& line : whole.output.split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList words = line.split(u' ');
                if (words.value(0) == QLatin1String("PENDING"))
                    pending << words.value(2).toInt();
                else if (words.value(0) == QLatin1String("OPS"))
                    operations = words.value(1).toLong();
            }
            QVERIFY(operations >= 4);
            QCOMPARE(pending.size(), qsizetype(operations));
        }
        struct Case {
            long n;
            unsigned reached;
        };
        QList<Case> cases;
        for (long n = 1; n <= operations + 1; ++n) {
            const int waiting =
                mode == QLatin1String("power") && n <= operations ? pending[n - 1] : 0;
            for (unsigned reached = 0; reached < (1u << waiting); ++reached)
                cases << Case{n, reached};
        }
        std::vector<QString> problems(size_t(cases.size()));
        std::vector<bool> lost(size_t(cases.size()), false);
        std::atomic<qsizetype> next{0};
        std::vector<std::thread> workers;
        const unsigned width = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned w = 0; w < width; ++w)
            workers.emplace_back([&] {
                for (qsizetype i; (i = next++) < cases.size();) {
                    const Case& c = cases[i];
                    QTemporaryDir folder;
                    QTemporaryDir keep;
                    QTemporaryDir copy;
                    layOut(folder.path());
                    const RestoreRun run =
                        runRestore(folder.path(), keep.path(), mode, c.n, c.reached);
                    const bool completed = run.exit == 0;
                    QString& problem = problems[size_t(i)];
                    if (run.exit != crashvfs::kCrashExit && !completed) {
                        problem = QStringLiteral("the restore did not run: ") + run.output;
                        continue;
                    }
                    // The folder copied elsewhere before anything starts in it.
                    copyFolder(folder.path(), copy.path());
                    bool lostHere = false;
                    bool lostInCopy = false;
                    problem = checkAfterRestore(scene, folder.path(), completed, lostHere);
                    const QString inCopy =
                        checkAfterRestore(scene, copy.path(), completed, lostInCopy);
                    if (problem.isEmpty() && !inCopy.isEmpty())
                        problem = QStringLiteral("in a copy of the folder: ") + inCopy;
                    lost[size_t(i)] = lostHere || lostInCopy;
                }
            });
        for (std::thread& worker : workers)
            worker.join();
        for (qsizetype i = 0; i < cases.size(); ++i) {
            ++figures.trials;
            if (problems[size_t(i)].isEmpty())
                continue;
            ++figures.failures;
            figures.lost += lost[size_t(i)] ? 1 : 0;
            figures.problems << QStringLiteral("cut short at step %1 (reached %2): %3")
                                    .arg(cases[i].n)
                                    .arg(cases[i].reached)
                                    .arg(problems[size_t(i)]);
        }
        QVERIFY2(figures.failures == 0, qPrintable(figures.problems.mid(0, 8).join(u'\n')));
    }

    void cleanupTestCase() {
        qInfo("%-22s %7s %9s %10s", "scenario", "trials", "failures", "data lost");
        for (auto it = figures_.cbegin(); it != figures_.cend(); ++it)
            qInfo("%-22s %7d %9d %10d", qPrintable(it.key()), it->trials, it->failures, it->lost);
        qInfo("journals left by a save's crashes: %-7s %13s %15s", "scenario", "page 1 as is",
              "read played back");
        for (auto it = figures_.cbegin(); it != figures_.cend(); ++it) {
            if (it->verdicts.isEmpty())
                continue;
            qInfo("%-41s %13d %15d", qPrintable(it.key()),
                  it->verdicts.value(catalogue::JournalVerdict::FirstPageUnchanged),
                  it->verdicts.value(catalogue::JournalVerdict::PlaybackSound));
        }
    }
};

QTEST_MAIN(TestCrashSweep)
#include "test_crash_sweep.moc"
