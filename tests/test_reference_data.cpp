// The reference lists' statements on the database itself: the in-use test
// must stay an index lookup on a catalogue of a million books, and a record
// is found, rewritten and deleted by its exact name.

#include "app/modVariables.h"
#include "CatalogueFixture.h"
#include "db/Query.h"
#include "refs/ReferenceList.h"

#include <QtTest>

using namespace tome;
using namespace tome::refs;
using namespace tome::app;

class TestReferenceData : public QObject {
    Q_OBJECT

private slots:
    void inUseIsAnIndexLookupForEachBookColumn_data() {
        QTest::addColumn<const ReferenceTable*>("table");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("categories") << &kCategories << QStringList{"idxBookCategory"};
        QTest::newRow("authors") << &kAuthors << QStringList{"idxBookAuthor", "idxBookTranslator"};
        QTest::newRow("publishers") << &kPublishers << QStringList{"idxBookPublisher"};
    }
    void inUseIsAnIndexLookupForEachBookColumn() {
        QFETCH(const ReferenceTable*, table);
        QFETCH(QStringList, indexes);
        CatalogueFixture db;
        db.run("ANALYZE");
        SqlStatement statement = inUseStatement(*table, QStringLiteral("Borges"));
        statement.text.prepend(QStringLiteral("EXPLAIN QUERY PLAN "));
        Query plan(DbConnection(), statement);
        QStringList steps;
        while (plan.next())
            steps << plan.text(plan.columnIndex(QStringLiteral("detail")));
        const QString all = steps.join(QLatin1Char('\n'));
        // Older and newer SQLite word it "SCAN TABLE x" or "SCAN x": no
        // step may read the book table through.
        QVERIFY2(!all.contains(QStringLiteral("SCAN")), qPrintable(all));
        for (const QString& index : indexes)
            QVERIFY2(all.contains(index), qPrintable(all));
    }

    void inUseFollowsTheDatabasesComparison() {
        CatalogueFixture db;
        db.addBook(1, "Ficciones", "1");
        db.run("UPDATE tblBookData SET BookTranslator = 'Di Giovanni'");
        ReferenceList authors(DbConnection(), kAuthors);
        QVERIFY(authors.inUse(QStringLiteral("An Author")));
        QVERIFY(authors.inUse(QStringLiteral("di giovanni")));
        QVERIFY(!authors.inUse(QStringLiteral("Di Giovanni ")));
        QVERIFY(!authors.inUse(QStringLiteral("Di%")));
        QVERIFY(!authors.inUse(QString()));
    }

    void rewriteChangesTheFirstRecordOfThatNameOnly() {
        CatalogueFixture db;
        db.run("INSERT INTO tblCategory (CategoryName, CategoryDiscription) VALUES "
               "('Poetry', 'first'), ('Poetry', 'second'), ('Drama', 'other')");
        ReferenceList categories(DbConnection(), kCategories);
        QVERIFY(categories.rewrite(QStringLiteral("Poetry"), {"Poetry", {}, {}, "new", {}}));
        QCOMPARE(db.column("SELECT CategoryDiscription FROM tblCategory ORDER BY rowid"),
                 QStringList({"new", "second", "other"}));
        QVERIFY(!categories.rewrite(QStringLiteral("Essays"), {"Essays", {}, {}, "x", {}}));
        QCOMPARE(db.count("tblCategory"), 3);
        // A delete takes every record of the name.
        categories.remove(QStringLiteral("poetry"));
        QCOMPARE(db.column("SELECT CategoryName FROM tblCategory"), QStringList{"Drama"});
    }
};

QTEST_MAIN(TestReferenceData)
#include "test_reference_data.moc"
