#pragma once

#include <QString>

// Catalogue contents for tests that need a catalogue with a history.

// Adds `count` books numbered from `first`, each with a long description so
// that a few of them fill many pages. Committed as one transaction.
void addBooks(const QString& database, int first, int count);

// Number of books, read through a fresh connection (which also rolls back a
// change that was interrupted, as the catalogue program's start would).
int bookCount(const QString& database);

// Starts a change of many books and leaves it unfinished, as a killed
// catalogue program would: the database file already holds part of the
// change and its rollback journal holds the pages it replaced. Runs in a
// child process that dies in the middle.
void interruptChange(const QString& database);
