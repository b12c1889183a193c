// Saves, changes and deletes a book through the catalogue program's own
// save rules on a connection that runs over the crash layer, ending the
// process before the N-th file operation. Prints "ACK <operation>" once each
// operation has been reported done to the user, and "OPS <count>" when it
// gets to the end.
//
//   crash_probe APP_FOLDER kill|torn|power N
//
// Or restores a backup over the catalogue with the folder steps over the
// crash layer; a power loss keeps the not yet durable folder steps that
// REACHED names (bit i for the i-th). A run to the end also prints, for each
// operation, "PENDING <operation> <folder steps not yet durable>".
//
//   crash_probe restore APP_FOLDER BACKUP KEEP_FOLDER kill|power N REACHED

#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "CatalogueCopy.h"
#include "CrashVfs.h"
#include "records/BookRecord.h"
#include "records/BookSaveRules.h"

#include <cstdio>
#include <QCoreApplication>
#include <QFile>

using namespace tome::app;
using namespace tome::records;

namespace {

// Answers every duplicate question with its default, Yes.
class QuietView : public SaveView {
public:
    void showEntry(const BookEntry&) override {}
    void focusBookName() override {}
    void warn(const QString&) override {}
    bool confirmDuplicate(const QString&) override { return true; }
    void reportStored(const QString&) override {}
};

void acknowledge(const char* operation) {
    std::printf("ACK %s\n", operation);
    std::fflush(stdout);
}

crashvfs::Crash crashOf(const QString& name) {
    return name == QLatin1String("torn")    ? crashvfs::Crash::TornWrite
           : name == QLatin1String("power") ? crashvfs::Crash::PowerLoss
                                            : crashvfs::Crash::Kill;
}

int restore(const QStringList& args) {
    tome::setAppFolderOverride(args[2]);
    crashvfs::installFolderLayer(QFile::encodeName(args[4]).constData());
    crashvfs::arm(args[6].toLong(), crashOf(args[5]), args[7].toUInt());
    try {
        tome::tools::restoreCatalogue(
            args[3], tome::databasePath(),
            tome::appsettings::databasePassword(tome::settingsFilePath()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the restore failed: %s\n", error.what());
        return 3;
    }
    const std::vector<int>& pending = crashvfs::pendingFolderSteps();
    for (size_t i = 0; i < pending.size(); ++i)
        std::printf("PENDING %zu %d\n", i + 1, pending[i]);
    std::printf("OPS %ld\n", crashvfs::operations());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 8 && args[1] == QLatin1String("restore"))
        return restore(args);
    if (args.size() != 4) {
        std::fprintf(stderr,
                     "usage: crash_probe APP_FOLDER kill|torn|power N | restore APP_FOLDER BACKUP "
                     "KEEP_FOLDER kill|power N REACHED\n");
        return 2;
    }
    tome::setAppFolderOverride(args[1]);
    const crashvfs::Crash how = crashOf(args[2]);
    crashvfs::install();
    DbConnection().open(tome::databasePath(),
                        tome::appsettings::databasePassword(tome::settingsFilePath()));
    QuietView view;
    crashvfs::arm(args[3].toLong(), how);

    BookEntry added;
    added.bookNo = ProposedBookNo(DbShared());
    added.bookName = QStringLiteral("Crash added");
    added.isbn = QStringLiteral("978-0-crash");
    added.author = QStringLiteral("Crash Author");
    added.translator = QStringLiteral("Crash Author");
    added.publisher = QStringLiteral("Crash Publisher");
    added.category = QStringLiteral("Crash Category");
    added.notes = QStringLiteral("added");
    if (SaveBookData(DbShared(), added, kAddBookRules, {}, view) != SaveOutcome::Stored)
        return 3;
    acknowledge("add");

    std::optional<BookEntry> changed = ReadBook(DbShared(), QStringLiteral("2"));
    if (!changed)
        return 3;
    const OriginalValues original{changed->bookName, changed->isbn};
    changed->bookName = QStringLiteral("Crash renamed");
    changed->translator = QStringLiteral("Crash Translator");
    changed->notes = QStringLiteral("updated");
    if (SaveBookData(DbShared(), *changed, kBookDataRules, original, view) != SaveOutcome::Stored)
        return 3;
    acknowledge("update");

    DeleteBook(DbConnection(), QStringLiteral("3"));
    acknowledge("delete");

    std::printf("OPS %ld\n", crashvfs::operations());
    std::fflush(stdout);
    DbConnection().close();
    return 0;
}
