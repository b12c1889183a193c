// Saves, changes and deletes a book through the catalogue program's own
// save rules on a connection that runs over the crash layer, ending the
// process before the N-th file operation. Prints "ACK <operation>" once each
// operation has been reported done to the user, and "OPS <count>" when it
// gets to the end.
//
//   crash_probe APP_FOLDER kill|torn|power N

#include "app/modVariables.h"
#include "AppFolder.h"
#include "AppSettings.h"
#include "CrashVfs.h"
#include "platform/MessageBox.h"
#include "records/BookRecord.h"
#include "records/BookSaveRules.h"

#include <cstdio>
#include <QCoreApplication>

namespace {

class QuietView : public SaveView {
public:
    void showEntry(const BookEntry&) override {}
    void focusBookName() override {}
};

void acknowledge(const char* operation) {
    std::printf("ACK %s\n", operation);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: crash_probe APP_FOLDER kill|torn|power N\n");
        return 2;
    }
    tome::setAppFolderOverride(args[1]);
    const crashvfs::Crash how = args[2] == QLatin1String("torn")    ? crashvfs::Crash::TornWrite
                                : args[2] == QLatin1String("power") ? crashvfs::Crash::PowerLoss
                                                                    : crashvfs::Crash::Kill;
    crashvfs::install();
    tome::msg::setHandler([](const tome::msg::Request& request) { return request.defaultButton; });
    DbConnection().open(tome::databasePath(),
                        tome::appsettings::databasePassword(tome::settingsFilePath()));
    QuietView view;
    crashvfs::arm(args[3].toLong(), how);

    BookEntry added;
    added.bookNo = ProposedBookNo();
    added.bookName = QStringLiteral("Crash added");
    added.isbn = QStringLiteral("978-0-crash");
    added.author = QStringLiteral("Crash Author");
    added.translator = QStringLiteral("Crash Author");
    added.publisher = QStringLiteral("Crash Publisher");
    added.category = QStringLiteral("Crash Category");
    added.notes = QStringLiteral("added");
    if (SaveBookData(added, kAddBookRules, {}, view) != SaveOutcome::Stored)
        return 3;
    acknowledge("add");

    std::optional<BookEntry> changed = ReadBook(QStringLiteral("2"));
    if (!changed)
        return 3;
    const OriginalValues original{changed->bookName, changed->isbn};
    changed->bookName = QStringLiteral("Crash renamed");
    changed->translator = QStringLiteral("Crash Translator");
    changed->notes = QStringLiteral("updated");
    if (SaveBookData(*changed, kBookDataRules, original, view) != SaveOutcome::Stored)
        return 3;
    acknowledge("update");

    DeleteBook(QStringLiteral("3"));
    acknowledge("delete");

    std::printf("OPS %ld\n", crashvfs::operations());
    std::fflush(stdout);
    DbConnection().close();
    return 0;
}
