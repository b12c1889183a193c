// A process the copy tests can kill or let die part-way: it copies from a
// pipe (so the test decides how far it gets), dies part-way through a
// restore, or leaves a catalogue change unfinished.

#include "CatalogueCopy.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "FileCopy.h"
#include "TestSupport.h"

#include <cstdio>
#include <QCoreApplication>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("copy")) {
        tome::copyWholeFile(args[2], args[3]);
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("restore")) {
        tome::tools::restoreCatalogue(args[2], args[3], TempAppFolder::password());
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("restore-die-at")) {
        // Dies once the given share of the backup is copied.
        const qint64 percent = args[2].toLongLong();
        tome::tools::setBlockProbe([percent](qint64 copied, qint64 total) {
            if (copied * 100 >= total * percent)
                ::_exit(9);
        });
        tome::tools::restoreCatalogue(args[3], args[4], TempAppFolder::password());
        return 0;
    }
    if (args.size() == 4 && (args[1] == QLatin1String("restore-die-before-rename") ||
                             args[1] == QLatin1String("restore-die-while-checking"))) {
        // Dies once the whole backup is read, before it is checked; or when
        // the copy is checked and on the disk, the old journal moved aside,
        // and the rename not yet done.
        if (args[1] == QLatin1String("restore-die-while-checking"))
            tome::tools::setCopyProbe([] { ::_exit(9); });
        else
            tome::tools::setReplaceProbe([] { ::_exit(9); });
        tome::tools::restoreCatalogue(args[2], args[3], TempAppFolder::password());
        return 0;
    }
    const bool touchFirstPage = args.size() == 3 && args[1] == QLatin1String("interrupt-change");
    if (touchFirstPage || (args.size() == 3 && args[1] == QLatin1String("interrupt-spill"))) {
        tome::Connection connection;
        connection.open(args[2], TempAppFolder::password());
        // A small page cache that spills into the database file before the
        // commit makes the file hold part of the change, as a commit cut
        // short in the middle of writing its pages does.
        connection.execute(tome::SqlStatement(QStringLiteral("PRAGMA cache_size = 10")));
        connection.execute(tome::SqlStatement(QStringLiteral("PRAGMA cache_spill = ON")));
        connection.execute(tome::SqlStatement(QStringLiteral("BEGIN IMMEDIATE")));
        // A few pages go into the journal before page 1, as they do in a
        // commit, which journals page 1 last.
        connection.execute(tome::SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookName = 'first' WHERE BookNo = 1")));
        // A commit has put page 1 into the journal before it writes a page;
        // a change by some other program may spill pages before it does.
        if (touchFirstPage) {
            qint64 version = 0;
            {
                tome::Query query(connection,
                                  tome::SqlStatement(QStringLiteral("PRAGMA user_version")));
                version = query.next() ? query.int64(0) : 0;
            }
            connection.execute(
                tome::SqlStatement(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        }
        connection.execute(tome::SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookDiscription = ?, BookName = 'changed'"),
            {QString(3000, QLatin1Char('z'))}));
        std::fflush(nullptr);
        ::_exit(3); // dies with the change unfinished
    }
    std::fprintf(
        stderr,
        "usage: catalogue_probe "
        "copy|restore|restore-die-while-checking|restore-die-before-rename SOURCE TARGET | "
        "restore-die-at PERCENT SOURCE TARGET | interrupt-change|interrupt-spill DATABASE\n");
    return 2;
}
