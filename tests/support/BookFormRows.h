#pragma once

#include <QTest>

// One row for each book form, in a column "detail": the add-book form
// (false) and the book detail form (true), which save a book by the same
// rules.
inline void eachBookForm() {
    QTest::addColumn<bool>("detail");
    QTest::newRow("add") << false;
    QTest::newRow("detail") << true;
}
