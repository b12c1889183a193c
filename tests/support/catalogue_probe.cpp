// A process the copy tests can kill or let die part-way: it copies from a
// pipe (so the test decides how far it gets), dies part-way through a
// restore, or leaves a catalogue change unfinished.

#include "db/Connection.h"
#include "FileCopy.h"
#include "TestSupport.h"
#include "tools/CatalogueCopy.h"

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
    if (args.size() == 3 && args[1] == QLatin1String("interrupt-change")) {
        tome::Connection connection;
        connection.open(args[2], TempAppFolder::password());
        // A small page cache makes the change spill into the database file
        // before it is committed, as a large change does.
        connection.execute(tome::SqlStatement(QStringLiteral("PRAGMA cache_size = 10")));
        connection.execute(tome::SqlStatement(QStringLiteral("BEGIN IMMEDIATE")));
        connection.execute(tome::SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookDiscription = ?, BookName = 'changed'"),
            {QString(3000, QLatin1Char('z'))}));
        std::fflush(nullptr);
        ::_exit(3); // dies with the change unfinished
    }
    std::fprintf(
        stderr, "usage: catalogue_probe "
                "copy|restore|restore-die-while-checking|restore-die-before-rename SOURCE TARGET | "
                "restore-die-at PERCENT SOURCE TARGET | interrupt-change DATABASE\n");
    return 2;
}
