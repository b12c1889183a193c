// The picture store of both book forms and the rename dialogs, driven
// through their named controls with the file dialog and message boxes
// scripted: what is stored where under which number, what the list and the
// preview show, which buttons can be pressed, and what a failure leaves.

#include "app/modVariables.h"
#include "AppFolder.h"
#include "BookFormScene.h"
#include "forms/BookForm.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmEditName.h"
#include "Keyboard.h"
#include "pictures/PictureLoad.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;

namespace {

// Path of the Images folder under the application folder, with a trailing slash so a file name can
// be appended directly, as in images() + "1.jpg".
QString images() {
    return tome::appFolder() + "/Images/";
}

// A small picture of one colour in a format of its own, under any name.
QString makePicture(const QString& path, const QColor& colour, const char* format = "JPEG",
                    QSize size = QSize(40, 30)) {
    // Format_RGB32 filled with one colour gives a flat picture. The format argument is independent
    // of the path, so a file's name can disagree with its content, as with a bitmap saved as
    // "tempSnapshot.jpg".
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // qFatal ends the whole run, because every later comparison depends on this file being there.
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The colour in the middle of a picture, as the nearest plain colour.
QString colourName(const QImage& shown) {
    // Only the centre pixel is read, so a JPEG's blurred edges do not matter, and neither does a
    // frame around a stretched preview.
    const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    const std::pair<const char*, QColor> names[] = {
        {"red", Qt::red},     {"green", Qt::green},   {"blue", Qt::blue},
        {"white", Qt::white}, {"yellow", Qt::yellow}, {"magenta", Qt::magenta},
    };
    const char* best = "other";
    // The starting limit is 3 × 60 × 60 = 10800: a colour within a squared distance of 10800 of a
    // named one takes its name, otherwise "other". A decoded red of (250, 3, 2) is 25 + 9 + 4 = 38
    // away from (255, 0, 0), so it is "red". The comparison is strict, so on a tie the earlier
    // name in the table wins.
    int bestDistance = 3 * 60 * 60;
    for (const auto& [name, colour] : names) {
        const int dr = c.red() - colour.red(), dg = c.green() - colour.green(),
                  db = c.blue() - colour.blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    return QString::fromLatin1(best);
}

// The colour the preview holds in its middle.
QString previewColour(QWidget* form) {
    // Reads the pixmap the label holds, not what is drawn on screen, so a disabled form does not
    // change the answer.
    return colourName(child<QLabel>(form, "imgLoad")->pixmap().toImage());
}

// The colour the preview paints in its middle, as the user sees it.
QString paintedColour(QWidget* form) {
    // grab() renders the label as it is now painted, so this catches a picture that is drawn
    // differently while its form is disabled.
    return colourName(child<QLabel>(form, "imgLoad")->grab().toImage());
}

QTreeWidget* pictureList(QWidget* form) {
    // "livImage" is the object name of the picture list on both book forms.
    return child<QTreeWidget>(form, "livImage");
}

// The list's rows as "number|title".
QStringList entries(QWidget* form) {
    // Column 0 holds the picture's number and column 1 its title, so a row reads like
    // "1|Cover.jpg".
    QStringList rows;
    QTreeWidget* list = pictureList(form);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
    return rows;
}

// Which of "&Save Image", "&Rename" and "&Delete Image" can be pressed: a
// letter for each enabled one, a dot for each disabled one.
QString buttons(QWidget* form) {
    // The order is fixed as Save, Rename, Delete: "S.." means only Save can be pressed, and "..."
    // means none can.
    QString states;
    states += child<QPushButton>(form, "btnSaveImage")->isEnabled() ? 'S' : '.';
    states += child<QPushButton>(form, "btnRename")->isEnabled() ? 'R' : '.';
    states += child<QPushButton>(form, "btnDelete")->isEnabled() ? 'D' : '.';
    return states;
}

// Clicks a row of the picture list with the mouse.
void choose(QWidget* form, int row) {
    QTreeWidget* list = pictureList(form);
    QTreeWidgetItem* item = list->topLevelItem(row);
    // The list is scrolled first because visualItemRect of a row out of view lies outside the
    // viewport, and a click there would reach no row.
    list->scrollToItem(item);
    // Item views take mouse events on their viewport, so the click goes there, at the centre of
    // the row's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Drives the mouse over rows of the picture list, one step after another:
// "press 1", "move 2", "release 2"; "right press 1" uses the right button.
void gesture(QWidget* form, const QStringList& steps) {
    QTreeWidget* list = pictureList(form);
    for (const QString& step : steps) {
        // The row is always the last word, and an optional "right" comes first: "right press 2"
        // gives right = true, action "press", row 2. The list is not scrolled here, so every row
        // named must already be visible.
        const QStringList words = step.split(' ');
        const bool right = words.first() == "right";
        const QString action = words.at(right ? 1 : 0);
        const QPoint at = list->visualItemRect(list->topLevelItem(words.last().toInt())).center();
        const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
        // Any action other than "press" or "move" is taken as a release.
        if (action == "press")
            QTest::mousePress(list->viewport(), button, {}, at);
        else if (action == "move")
            QTest::mouseMove(list->viewport(), at);
        else
            QTest::mouseRelease(list->viewport(), button, {}, at);
    }
}

// Whether a row of the picture list carries the focus mark across its
// title: the top edge of the row's title cell is painted in another colour
// than the list's background.
bool titleMarked(QTreeWidget* list, int row) {
    // The whole viewport is grabbed once and then sampled, so the answer reflects the painted
    // pixels rather than item state.
    const QImage shown = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // Column 1 is the title column; its left edge and width come from the header, in viewport
    // coordinates.
    const int left = list->header()->sectionViewportPosition(1);
    const int width = list->header()->sectionSize(1);
    const QColor background = list->palette().color(QPalette::Base);
    // Only the row's top two pixel lines are scanned, over the middle half of the title cell. With
    // a cell at 50 that is 200 wide, x runs from 100 to 199. Any pixel differing from the Base
    // colour counts, so a selection highlight would also count, which is why callers check first
    // that nothing is selected.
    for (int y = rect.top(); y <= rect.top() + 1; ++y) {
        for (int x = left + width / 4; x < left + width * 3 / 4; ++x) {
            if (shown.pixelColor(x, y) != background)
                return true;
        }
    }
    return false;
}

// The number of the entry the list highlights; empty when none.
QString highlighted(QWidget* form) {
    const QList<QTreeWidgetItem*> selected = pictureList(form)->selectedItems();
    // Only the first selected item is reported; these forms are expected to highlight at most one.
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void addRecord(Scene& scene, const QString& id, const QString& refId, const QString& name,
               const QString& location) {
    // Writes the record straight into the table, bypassing the forms. The values are bound to the
    // placeholders, so quotes in a title need no escaping.
    scene.db.run("INSERT INTO tblImages (ImageID, RefID, ImageName, ImageLocation) "
                 "VALUES (?, ?, ?, ?)",
                 {id, refId, name, location});
}

// A picture record for book 3 with its file in the Images folder.
void addStoredPicture(Scene& scene, const QString& id, const QString& name, const QColor& colour) {
    // The file is named <id>.jpg in the Images folder, and the record's location is the full path
    // makePicture returns. Book 3 is the book openForm adds.
    addRecord(scene, id, "3", name, makePicture(images() + id + ".jpg", colour));
}

QString counter(Scene& scene) {
    // The counter in tblClacData row SysID '1' holds the last picture number handed out: it reads
    // 0 before the first save and 1 after it.
    return scene.db.value("SELECT ImageID FROM tblClacData WHERE SysID = '1'");
}

QStringList pictureRecords(Scene& scene) {
    // Fields are joined with '|' and rows come in insertion order (rowid), not by number.
    return scene.db.column("SELECT ImageID || '|' || RefID || '|' || ImageName || '|' || "
                           "ImageLocation FROM tblImages ORDER BY rowid");
}

QStringList imageFiles() {
    // Hidden files are included, so a leftover temporary file from a failed copy would show up.
    // Names are sorted.
    return QDir(images()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Picks a file in "&Load Image" and presses "&Save Image".
void storePicture(Scene& scene, QWidget* form, const QString& path) {
    // The file dialog's answer is scripted before the click that opens it.
    scene.dialogs.pick(path);
    click(form, "btnLoadImage");
    click(form, "btnSaveImage");
}

// Book 3 in the catalogue; the add-book form proposes number 4 for the next.
QWidget* openForm(Scene& scene, bool detail) {
    // Book 3 must exist before the detail form is opened for "3". The cast gives both branches of
    // the conditional one pointer type.
    scene.db.addBook(3, "Dune", "111");
    return detail ? static_cast<QWidget*>(scene.openDetail("3")) : scene.openAdd();
}

// Makes a folder refuse new files, even for the superuser, while it lives.
class SealedFolder {
public:
    // With the write bits removed (0555), an ordinary user can no longer create files, and the
    // probe shows that. Only when it still can, as the superuser can, is the immutable flag tried.
    explicit SealedFolder(const QString& path) {
        ::chmod(QFile::encodeName(path).constData(), 0555);
        path_ = path;
        if (!canCreateIn(path)) {
            sealed_ = true;
            return;
        }
        // Permissions do not stop the superuser; the immutable mark does.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The current flags are read first and the immutable bit is added to them, so other flags
        // on the folder are kept.
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // immutable_ records whether the flag was really set, so the destructor clears only
            // what this object set.
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        // Sealed only when the flag is set and a new file really is refused; otherwise the caller
        // skips the case.
        sealed_ = immutable_ && !canCreateIn(path);
    }
    // The immutable flag is cleared before the chmod, since an immutable folder also refuses a
    // mode change. The mode is then set to 0755, whatever it was before the seal.
    ~SealedFolder() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        // fd_ stays -1 when the constructor returned early or open failed, so close runs only on a
        // real descriptor.
        if (fd_ >= 0)
            ::close(fd_);
        ::chmod(QFile::encodeName(path_).constData(), 0755);
    }
    // True when a file could not be created in the folder after sealing.
    bool sealed() const { return sealed_; }

private:
    // Creates a file named "probe" in the folder and removes it again if that worked; the result
    // is whether creation succeeded.
    static bool canCreateIn(const QString& folder) {
        QFile probe(folder + "/probe");
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }
    QString path_;
    // -1 marks that no descriptor is held.
    int fd_ = -1;
    bool immutable_ = false;
    bool sealed_ = false;
};

// A bitmap whose header promises 30000 x 30000 pixels: far beyond what
// the reader may allocate.
QByteArray hugeBitmapHeader() {
    // 54 zero bytes for the file and bitmap headers; only the fields written below are set.
    QByteArray bmp(54, '\0');
    // Stores a 32-bit value least significant byte first, as the bitmap format requires.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The size written is 54 + 64 = 118, matching the 54 header bytes plus the 64 filler bytes
    // appended at the end.
    put32(2, 54 + 64);
    put32(10, 54);
    put32(14, 40);
    // 30000 × 30000 is 900 million pixels, while the file carries only 64 bytes of data. A reader
    // must refuse on the header's claim alone rather than reading short pixel data.
    put32(18, 30000);
    put32(22, 30000);
    bmp[26] = 1;
    bmp[28] = 24;
    return bmp + QByteArray(64, '\x7f');
}

} // namespace

// Each slot builds its own Scene, and reads ImageFilePath, ImageTitle and SelectedImageId directly
// to see which picture the forms hold as waiting or chosen.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    // The add-book form stores pictures under the book number it proposes (4); the detail form
    // stores them under the book shown (3).
    void savedPicturesTakeTheNextNumbers_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("refId");
        QTest::newRow("add-book form, proposed number") << false << "4";
        QTest::newRow("detail form, the book shown") << true << "3";
    }
    void savedPicturesTakeTheNextNumbers() {
        QFETCH(bool, detail);
        QFETCH(QString, refId);
        Scene scene;
        QWidget* book = openForm(scene, detail);
        // The counter starts at 0 in a fresh catalogue.
        QCOMPARE(counter(scene), QStringLiteral("0"));
        const QString source = makePicture(scene.db.folder().path() + "/Cover.jpg", Qt::red);

        scene.dialogs.pick(source);
        click(book, "btnLoadImage");
        // Exactly one dialog request: an Open dialog with a pipe-separated filter, no flags and no
        // preset file name.
        QCOMPARE(scene.dialogs.requests().size(), 1);
        const CommonDialog::Request request = scene.dialogs.requests().first();
        QCOMPARE(request.mode, CommonDialog::Mode::Open);
        QCOMPARE(request.filter, QStringLiteral("JPG Files (*.jpg)|*.jpg"));
        QCOMPARE(request.flags, 0);
        QVERIFY(request.fileName.isEmpty());
        // After a load, the path and its bare file name are held, and only Save can be pressed.
        QCOMPARE(ImageFilePath, source);
        QCOMPARE(ImageTitle, QStringLiteral("Cover.jpg"));
        QCOMPARE(buttons(book), QStringLiteral("S.."));
        QCOMPARE(previewColour(book), QStringLiteral("red"));

        click(book, "btnSaveImage");
        // No message box on a successful save.
        QVERIFY(scene.boxes.shown().isEmpty());
        // A counter of 0 gives number 1, stored byte for byte as 1.jpg.
        QCOMPARE(counter(scene), QStringLiteral("1"));
        QCOMPARE(imageFiles(), QStringList{"1.jpg"});
        // The stored copy is byte for byte the source, so the picture is copied, not re-encoded.
        QCOMPARE(fileBytes(images() + "1.jpg"), fileBytes(source));
        QCOMPARE(pictureRecords(scene),
                 QStringList{"1|" + refId + "|Cover.jpg|" + images() + "1.jpg"});
        QCOMPARE(entries(book), QStringList{"1|Cover.jpg"});
        // A save leaves no row selected, which is why all three buttons are disabled afterwards.
        QVERIFY(pictureList(book)->selectedItems().isEmpty());
        QCOMPARE(buttons(book), QStringLiteral("..."));
        // The waiting picture is remembered; the preview keeps showing it.
        QCOMPARE(ImageFilePath, source);
        QCOMPARE(ImageTitle, QStringLiteral("Cover.jpg"));
        QCOMPARE(previewColour(book), QStringLiteral("red"));

        // The second save takes the next number: the counter goes from 1 to 2 and the list gains
        // "2|b.jpg".
        storePicture(scene, book, makePicture(scene.db.folder().path() + "/b.jpg", Qt::blue));
        QCOMPARE(entries(book), QStringList({"1|Cover.jpg", "2|b.jpg"}));
        QCOMPARE(counter(scene), QStringLiteral("2"));
    }

    void anyFileNameIsStoredAsItsNumberDotJpg_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("upper-case extension") << "HOLIDAY.JPG"
                                              << "JPEG";
        QTest::newRow("other extension") << "scan.jpeg"
                                         << "JPEG";
        // PNG content under a mixed-case ".Png" extension, with both kinds of quote in the name.
        QTest::newRow("a quote in the name, PNG content") << "Bob's \"best\".Png"
                                                          << "PNG";
        QTest::newRow("bitmap under a .jpg name") << "tempSnapshot.jpg"
                                                  << "BMP";
        QTest::newRow("no extension") << "cover"
                                      << "JPEG";
    }
    void anyFileNameIsStoredAsItsNumberDotJpg() {
        QFETCH(QString, name);
        QFETCH(QString, format);
        Scene scene;
        QWidget* book = openForm(scene, true);
        const QString source =
            makePicture(scene.db.folder().path() + "/" + name, Qt::green, qPrintable(format));
        scene.dialogs.pick(source);
        click(book, "btnLoadImage");
        // Read by its content, whatever the name says.
        QVERIFY(scene.boxes.shown().isEmpty());
        QCOMPARE(previewColour(book), QStringLiteral("green"));
        click(book, "btnSaveImage");
        // The stored file is always <number>.jpg, whatever the source was; since the bytes are
        // copied as they are, 1.jpg may hold PNG or bitmap data.
        QCOMPARE(imageFiles(), QStringList{"1.jpg"});
        QCOMPARE(fileBytes(images() + "1.jpg"), fileBytes(source));
        QCOMPARE(pictureRecords(scene), QStringList{"1|3|" + name + "|" + images() + "1.jpg"});
        QCOMPARE(entries(book), QStringList{"1|" + name});

        // Stored and found by the title as typed, quotes and all.
        choose(book, 0);
        // Clicking the entry sets the title and number from the stored record, so the quotes
        // survived the round trip.
        QCOMPARE(ImageTitle, name);
        QCOMPARE(SelectedImageId, QStringLiteral("1"));
    }

    void aFileThatIsNoPictureIsRefused_data() {
        QTest::addColumn<QByteArray>("content");
        // The four rows cover no bytes at all, plain text, a header cut short and a header
        // promising too many pixels.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("Dear reader, this is a letter.");
        QTest::newRow("cut short in its header")
            << QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffdb0043");
        QTest::newRow("beyond what may be allocated") << hugeBitmapHeader();
    }
    void aFileThatIsNoPictureIsRefused() {
        QFETCH(QByteArray, content);
        Scene scene;
        QWidget* book = openForm(scene, false);
        const QString bad = scene.db.folder().path() + "/bad.jpg";
        writeFile(bad, content);
        scene.dialogs.pick(bad);
        click(book, "btnLoadImage");
        // Exactly one box, with the exclamation icon, and it names the refused file.
        QCOMPARE(scene.boxes.shown().size(), 1);
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QVERIFY(scene.boxes.texts().first().contains("bad.jpg"));
        // Nothing waits to be stored.
        QVERIFY(ImageFilePath.isEmpty());
        QCOMPARE(buttons(book), QStringLiteral("..."));
        // The preview holds a 256 × 256 pixmap, not any part of the refused file.
        QCOMPARE(child<QLabel>(book, "imgLoad")->pixmap().size(), QSize(256, 256));

        // A picture that waited before keeps waiting.
        const QString good = makePicture(scene.db.folder().path() + "/good.jpg", Qt::blue);
        scene.dialogs.pick(good);
        click(book, "btnLoadImage");
        scene.dialogs.pick(bad);
        click(book, "btnLoadImage");
        QCOMPARE(ImageFilePath, good);
        QCOMPARE(ImageTitle, QStringLiteral("good.jpg"));
        QCOMPARE(buttons(book), QStringLiteral("S.."));
        QCOMPARE(previewColour(book), QStringLiteral("blue"));
    }

    // Each row gives the entries listed beforehand, the answers given to the file dialog one per
    // click, and the expected button states. Tracing "cancel, pick, with entries": a cancel with
    // entries enables Rename and Delete (".RD"), and the following pick adds Save ("SRD"). A pick
    // alone disables Rename and Delete ("S..").
    void loadImageSetsTheButtons_data() {
        QTest::addColumn<int>("listed");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("states");
        QTest::newRow("cancel, empty list") << 0 << QStringList{"cancel"} << "...";
        QTest::newRow("pick, cancel, empty list") << 0 << QStringList{"pick", "cancel"} << "S..";
        QTest::newRow("cancel, with entries") << 2 << QStringList{"cancel"} << ".RD";
        QTest::newRow("pick, with entries") << 2 << QStringList{"pick"} << "S..";
        QTest::newRow("cancel, pick, with entries") << 2 << QStringList{"cancel", "pick"} << "SRD";
    }
    void loadImageSetsTheButtons() {
        QFETCH(int, listed);
        QFETCH(QStringList, steps);
        QFETCH(QString, states);
        Scene scene;
        // The records exist before the form opens, so the form lists them.
        for (int i = 1; i <= listed; ++i)
            addStoredPicture(scene, QString::number(i), "old", Qt::white);
        QWidget* book = openForm(scene, true);
        QCOMPARE(pictureList(book)->topLevelItemCount(), listed);
        // Straight after opening, nothing is chosen and nothing can be pressed.
        QCOMPARE(buttons(book), QStringLiteral("..."));
        const QString picture = makePicture(scene.db.folder().path() + "/p.jpg", Qt::red);
        for (const QString& step : steps) {
            // Any step other than "pick" scripts a cancel.
            if (step == "pick")
                scene.dialogs.pick(picture);
            else
                scene.dialogs.cancel();
            click(book, "btnLoadImage");
        }
        QCOMPARE(buttons(book), states);
        // A cancel forgets the picture that waited.
        if (steps.last() == "cancel") {
            QVERIFY(ImageFilePath.isEmpty());
            QVERIFY(ImageTitle.isEmpty());
        }
    }

    void theTitleStoredIsTheOneAtTheMomentOfSaving() {
        Scene scene;
        addStoredPicture(scene, "7", "Old cover", Qt::blue);
        QWidget* book = openForm(scene, true);
        // The counter is set to 7 (every row of tblClacData is updated), so the next save takes 8,
        // right after the stored record 7.
        scene.db.run("UPDATE tblClacData SET ImageID = 7");
        const QString fresh = makePicture(scene.db.folder().path() + "/fresh.jpg", Qt::red);

        // A click between loading and saving: the preview shows the clicked
        // picture, the loaded one still waits, under the clicked title.
        scene.dialogs.pick(fresh);
        click(book, "btnLoadImage");
        // Choosing entry 0 shows record 7's picture but keeps the loaded file waiting, so Save
        // stays enabled alongside Rename and Delete.
        choose(book, 0);
        QCOMPARE(previewColour(book), QStringLiteral("blue"));
        QCOMPARE(buttons(book), QStringLiteral("SRD"));
        click(book, "btnSaveImage");
        // File 8.jpg holds the loaded picture, yet its record takes the clicked entry's title,
        // "Old cover".
        QCOMPARE(fileBytes(images() + "8.jpg"), fileBytes(fresh));
        QCOMPARE(scene.db.value("SELECT ImageName FROM tblImages WHERE ImageID = '8'"),
                 QStringLiteral("Old cover"));

        // A rename between loading and saving: the new title.
        scene.dialogs.pick(fresh);
        click(book, "btnLoadImage");
        // Rename acts on entry 7, still the chosen one.
        click(book, "btnRename");
        auto* dialog = form<frmEditNameB>();
        type(dialog, "txtName", "New cover");
        click(dialog, "btnSave");
        click(book, "btnSaveImage");
        // Record 7 is renamed, 8 keeps the title it was saved under, and the new picture 9 takes
        // the renamed title.
        QCOMPARE(entries(book), QStringList({"7|New cover", "8|Old cover", "9|New cover"}));
    }

    void deletedNumbersAreNeverGivenOutAgain() {
        Scene scene;
        // iDefault.jpg in the System folder, in yellow, is the picture expected in the preview
        // once the list is empty.
        makePicture(tome::appFolder() + "/System/iDefault.jpg", Qt::yellow);
        QWidget* book = openForm(scene, true);
        storePicture(scene, book, makePicture(scene.db.folder().path() + "/a.jpg", Qt::red));
        choose(book, 0);
        QCOMPARE(buttons(book), QStringLiteral(".RD"));

        // Answering No to the question must leave both the record and the entry.
        scene.boxes.answer(msg::Answer::No);
        click(book, "btnDelete");
        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Are you sure you want to delete the selected image?"});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Question);
        QCOMPARE(scene.boxes.shown().first().buttons, msg::Buttons::YesNo);
        QCOMPARE(scene.db.count("tblImages"), 1);
        QCOMPARE(entries(book), QStringList{"1|a.jpg"});

        scene.boxes.answer(msg::Answer::Yes);
        click(book, "btnDelete");
        // Boxes accumulate across clicks: the two questions make two.
        QCOMPARE(scene.boxes.shown().size(), 2);
        QCOMPARE(scene.db.count("tblImages"), 0);
        QVERIFY(entries(book).isEmpty());
        // The last entry gone: the default picture, nothing to rename or
        // delete; the file and the counter stay.
        QCOMPARE(previewColour(book), QStringLiteral("yellow"));
        QCOMPARE(buttons(book), QStringLiteral("..."));
        QCOMPARE(imageFiles(), QStringList{"1.jpg"});
        // The counter keeps 1, and the globals still name the deleted picture.
        QCOMPARE(counter(scene), QStringLiteral("1"));
        QCOMPARE(ImageTitle, QStringLiteral("a.jpg"));
        QCOMPARE(SelectedImageId, QStringLiteral("1"));

        storePicture(scene, book, makePicture(scene.db.folder().path() + "/b.jpg", Qt::red));
        // The next save takes 2, not the freed 1.
        QCOMPARE(entries(book), QStringList{"2|b.jpg"});
    }

    void deleteShowsTheNeighbour() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        addStoredPicture(scene, "2", "two", Qt::green);
        addStoredPicture(scene, "3", "three", Qt::blue);
        addStoredPicture(scene, "4", "four", Qt::white);
        QWidget* book = openForm(scene, true);
        scene.boxes.answer(msg::Answer::Yes);
        // Row 1 is picture 2; deleting it shows the next one, picture 3 in blue.
        choose(book, 1);
        click(book, "btnDelete");
        QCOMPARE(entries(book), QStringList({"1|one", "3|three", "4|four"}));
        QCOMPARE(pictureList(book)->selectedItems().first()->text(0), QStringLiteral("3"));
        QCOMPARE(previewColour(book), QStringLiteral("blue"));
        QCOMPARE(buttons(book), QStringLiteral(".RD"));
        // The neighbour shown is the picture Rename and Delete act on now.
        QCOMPARE(ImageTitle, QStringLiteral("three"));
        QCOMPARE(SelectedImageId, QStringLiteral("3"));

        // The neighbour's record has gone behind the list's back: it goes
        // too, and the entry highlighted after it is shown.
        scene.boxes.clear();
        // Record 4 is removed from the table while the list still shows it.
        scene.db.run("DELETE FROM tblImages WHERE ImageID = '4'");
        // Row 1 is now picture 3. Deleting it moves to neighbour 4, whose record is gone: "Image
        // not found!" follows, entry 4 is dropped as well, and picture 1 becomes highlighted and
        // shown.
        choose(book, 1);
        scene.boxes.answer(msg::Answer::Yes);
        click(book, "btnDelete");
        QCOMPARE(scene.boxes.texts(),
                 QStringList(
                     {"Are you sure you want to delete the selected image?", "Image not found!"}));
        QCOMPARE(scene.boxes.shown().last().icon, msg::Icon::Exclamation);
        QCOMPARE(entries(book), QStringList{"1|one"});
        QCOMPARE(highlighted(book), QStringLiteral("1"));
        QCOMPARE(previewColour(book), QStringLiteral("red"));
        QCOMPARE(SelectedImageId, QStringLiteral("1"));
        QCOMPARE(ImageTitle, QStringLiteral("one"));
        QCOMPARE(buttons(book), QStringLiteral(".RD"));

        // An entry whose own record is gone goes without a word.
        scene.boxes.clear();
        // With every record gone, clicking the last entry gives the message and empties the list.
        scene.db.run("DELETE FROM tblImages");
        choose(book, 0);
        QCOMPARE(scene.boxes.texts(), QStringList{"Image not found!"});
        QVERIFY(entries(book).isEmpty());
        QCOMPARE(buttons(book), QStringLiteral("..."));
    }

    void aClickOnAnEntryWithoutRecord_data() {
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("states");
        QTest::newRow("others stay listed") << 2 << ".RD";
        QTest::newRow("the only entry") << 1 << "...";
    }
    // With two entries, entry 0 is chosen first, so picture 1 stays chosen after the click on the
    // entry without record. With one entry nothing was chosen, so SelectedImageId stays empty.
    void aClickOnAnEntryWithoutRecord() {
        QFETCH(int, listed);
        QFETCH(QString, states);
        Scene scene;
        for (int i = 1; i <= listed; ++i)
            addStoredPicture(scene, QString::number(i), "p" + QString::number(i), Qt::red);
        QWidget* book = openForm(scene, true);
        if (listed > 1)
            choose(book, 0);
        scene.db.run("DELETE FROM tblImages WHERE ImageID = ?", {QString::number(listed)});
        choose(book, listed - 1);
        QCOMPARE(scene.boxes.texts(), QStringList{"Image not found!"});
        QCOMPARE(pictureList(book)->topLevelItemCount(), listed - 1);
        QCOMPARE(buttons(book), states);
        QCOMPARE(SelectedImageId, listed > 1 ? QStringLiteral("1") : QString());
    }

    void aMovedApplicationFolderStillShowsItsPictures() {
        Scene scene;
        // The stored location names another folder, yet the test expects the picture read from the
        // current Images folder under the same file name 5.jpg.
        addRecord(scene, "5", "3", "moved", "/old/place/Tomevale/Images/5.jpg");
        makePicture(images() + "5.jpg", Qt::green);
        // Record 6 has no file anywhere.
        addRecord(scene, "6", "3", "lost", "/old/place/Tomevale/Images/6.jpg");
        QWidget* book = openForm(scene, true);
        choose(book, 0);
        QCOMPARE(previewColour(book), QStringLiteral("green"));
        // The stored path is not rewritten.
        QCOMPARE(scene.db.value("SELECT ImageLocation FROM tblImages WHERE ImageID = '5'"),
                 QStringLiteral("/old/place/Tomevale/Images/5.jpg"));

        // Gone for good: the preview stays, the choice is still made.
        choose(book, 1);
        QVERIFY(scene.boxes.shown().isEmpty());
        QCOMPARE(previewColour(book), QStringLiteral("green"));
        QCOMPARE(ImageTitle, QStringLiteral("lost"));
        QCOMPARE(SelectedImageId, QStringLiteral("6"));
        QCOMPARE(buttons(book), QStringLiteral(".RD"));
    }

    void theKeyboardChoosesEntriesToo() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        addStoredPicture(scene, "2", "two", Qt::blue);
        addStoredPicture(scene, "3", "three", Qt::green);
        QWidget* book = openForm(scene, true);
        // The window must be active for focus and key events to reach the list.
        book->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(book));
        QTreeWidget* list = pictureList(book);
        auto* before = child<QWidget>(book, "chkRead");
        before->setFocus(Qt::OtherFocusReason);
        // Tab from chkRead must land on the list, so the list follows chkRead in the tab order.
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);

        // Nothing is picked yet, but the user sees where the focus is: on
        // the first row, across it.
        QVERIFY(list->selectedItems().isEmpty());
        // With no selection, the focus mark is found from painted pixels: on row 0 and not on row
        // 1.
        QVERIFY(titleMarked(list, 0));
        QVERIFY(!titleMarked(list, 1));

        // The first Down picks that row rather than passing over it.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(SelectedImageId, QStringLiteral("1"));
        QCOMPARE(previewColour(book), QStringLiteral("red"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(SelectedImageId, QStringLiteral("2"));
        QCOMPARE(previewColour(book), QStringLiteral("blue"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(SelectedImageId, QStringLiteral("1"));
        QCOMPARE(ImageTitle, QStringLiteral("one"));
        QCOMPARE(buttons(book), QStringLiteral(".RD"));
        QVERIFY(scene.boxes.shown().isEmpty());
    }

    void theHighlightedPictureIsTheOneShownAndDeleted_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("chosen");
        // Row i holds picture i + 1, and only the row where the button is released counts: "press
        // 1, move 2, release 2" gives picture 3.
        QTest::newRow("click") << QStringList{"press 2", "release 2"} << "3";
        QTest::newRow("pressed on one, let go on another")
            << QStringList{"press 1", "move 2", "release 2"} << "3";
        QTest::newRow("pressed on the one shown, let go on another")
            << QStringList{"press 0", "move 1", "release 1"} << "2";
        QTest::newRow("dragged away and back")
            << QStringList{"press 1", "move 2", "move 1", "release 1"} << "2";
        QTest::newRow("right button") << QStringList{"right press 2", "right release 2"} << "3";
    }
    void theHighlightedPictureIsTheOneShownAndDeleted() {
        QFETCH(QStringList, steps);
        QFETCH(QString, chosen);
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        addStoredPicture(scene, "2", "two", Qt::green);
        addStoredPicture(scene, "3", "three", Qt::blue);
        QWidget* book = openForm(scene, true);
        // Picture 1 is chosen first, so every gesture has to move away from it.
        choose(book, 0);
        QCOMPARE(previewColour(book), QStringLiteral("red"));

        gesture(book, steps);
        // Only pictures 2 and 3 are listed because no row expects picture 1.
        const QMap<QString, QPair<QString, QString>> pictures{{"2", {"two", "green"}},
                                                              {"3", {"three", "blue"}}};
        QCOMPARE(highlighted(book), chosen);
        QCOMPARE(SelectedImageId, chosen);
        QCOMPARE(ImageTitle, pictures[chosen].first);
        QCOMPARE(previewColour(book), pictures[chosen].second);
        QVERIFY(scene.boxes.shown().isEmpty());

        // What the user was shown is what goes.
        scene.boxes.answer(msg::Answer::Yes);
        click(book, "btnDelete");
        // Exactly the chosen picture's record is deleted, the others stay in order.
        QStringList left{"1", "2", "3"};
        left.removeOne(chosen);
        QCOMPARE(scene.db.column("SELECT ImageID FROM tblImages ORDER BY rowid"), left);
    }

    void aDragSaysNothingOfTheEntriesItPassesOver() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        addStoredPicture(scene, "2", "two", Qt::green);
        addStoredPicture(scene, "3", "three", Qt::blue);
        addStoredPicture(scene, "4", "four", Qt::white);
        QWidget* book = openForm(scene, true);
        // Record 2 is removed while row 1 still lists it.
        scene.db.run("DELETE FROM tblImages WHERE ImageID = '2'");
        choose(book, 0);
        // The drag passes over row 1, which has no record, without any box; only the release on
        // row 2 (picture 3) counts.
        gesture(book, {"press 0", "move 1", "move 2", "release 2"});
        QVERIFY(scene.boxes.shown().isEmpty());
        QCOMPARE(SelectedImageId, QStringLiteral("3"));
        QCOMPARE(previewColour(book), QStringLiteral("blue"));

        // Let go on the entry whose record is gone: it goes, and the entry
        // highlighted in its place is the one shown.
        choose(book, 3);
        // Released on row 1, picture 2 without record: its entry is removed, and picture 3 takes
        // row 1 and is highlighted and shown.
        gesture(book, {"press 3", "move 2", "move 1", "release 1"});
        QCOMPARE(scene.boxes.texts(), QStringList{"Image not found!"});
        QCOMPARE(entries(book), QStringList({"1|one", "3|three", "4|four"}));
        QCOMPARE(highlighted(book), QStringLiteral("3"));
        QCOMPARE(SelectedImageId, QStringLiteral("3"));
        QCOMPARE(ImageTitle, QStringLiteral("three"));
        QCOMPARE(previewColour(book), QStringLiteral("blue"));

        // The same from the entry shown onto the last one: the one before
        // it stays highlighted, though nothing is left under the mouse.
        scene.boxes.clear();
        scene.db.run("DELETE FROM tblImages WHERE ImageID = '4'");
        // Pressed on row 1 (picture 3) and released on row 2 (picture 4, whose record is gone):
        // entry 4 goes, and picture 3 stays highlighted.
        gesture(book, {"press 1", "move 2", "release 2"});
        QCOMPARE(scene.boxes.texts(), QStringList{"Image not found!"});
        QCOMPARE(entries(book), QStringList({"1|one", "3|three"}));
        QCOMPARE(highlighted(book), QStringLiteral("3"));
        QCOMPARE(SelectedImageId, QStringLiteral("3"));
        QCOMPARE(previewColour(book), QStringLiteral("blue"));
    }

    void renameAndDeleteActOnlyOnAnEntryOfTheOpenList() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        scene.db.addBook(4, "Emma", "222");
        addStoredPicture(scene, "1", "Dune's cover", Qt::red);
        addRecord(scene, "2", "4", "Emma's cover", makePicture(images() + "2.jpg", Qt::blue));
        QWidget* book = scene.openDetail("3");
        choose(book, 0);
        // The chosen number 1 belongs to book 3 and is still held after that form closes.
        QCOMPARE(SelectedImageId, QStringLiteral("1"));
        click(book, "btnCancel");
        // The form unloads after the click returns, so the check waits.
        QTRY_VERIFY(!formLoaded<frmBookData>());

        // Another book, nothing highlighted: a cancelled Load Image enables
        // the buttons, but there is no picture for them to act on.
        book = scene.openDetail("4");
        scene.dialogs.cancel();
        // The cancel enables Rename and Delete, but the held number 1 belongs to book 3; neither
        // button may act on it.
        click(book, "btnLoadImage");
        QCOMPARE(buttons(book), QStringLiteral(".RD"));
        click(book, "btnRename");
        // The rename dialog either never loaded or stays hidden.
        QVERIFY(!formLoaded<frmEditNameB>() || !form<frmEditNameB>()->isVisible());
        QVERIFY(book->isEnabled());
        click(book, "btnDelete");
        QVERIFY(scene.boxes.shown().isEmpty());
        QCOMPARE(scene.db.column("SELECT ImageName FROM tblImages ORDER BY rowid"),
                 QStringList({"Dune's cover", "Emma's cover"}));

        // Once chosen, the book's own picture is the one renamed.
        choose(book, 0);
        click(book, "btnRename");
        auto* dialog = form<frmEditNameB>();
        QCOMPARE(text(dialog, "txtName"), QStringLiteral("Emma's cover"));
        type(dialog, "txtName", "Emma, front");
        click(dialog, "btnSave");
        QCOMPARE(scene.db.column("SELECT ImageName FROM tblImages ORDER BY rowid"),
                 QStringList({"Dune's cover", "Emma, front"}));
        QCOMPARE(entries(book), QStringList{"2|Emma, front"});
    }

    void refreshListShowsTheBooksPicturesOnce() {
        Scene scene;
        // Records go in as 9, 2, another book's 5, then 4. The list keeps insertion order rather
        // than number order and leaves out book 4's record, whose empty location is never read.
        addStoredPicture(scene, "9", "back", Qt::red);
        addStoredPicture(scene, "2", "front", Qt::red);
        addRecord(scene, "5", "4", "another book's", "");
        addStoredPicture(scene, "4", "spine", Qt::red);
        auto* detail = static_cast<BookForm*>(openForm(scene, true));
        const QStringList three{"9|back", "2|front", "4|spine"};
        QCOMPARE(entries(detail), three);
        // Two refreshes in a row must not list any entry twice.
        detail->RefreshList();
        detail->RefreshList();
        QCOMPARE(entries(detail), three);
    }

    void bookWithMoreRowsThanASixteenBitCounter() {
        Scene scene;
        // The recursive query numbers the rows 1 to 33000, one more than 32767, the largest signed
        // 16-bit value.
        scene.db.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 33000) INSERT INTO tblImages (ImageID, RefID, ImageName) "
                     "SELECT i, '3', 'title ' || i FROM n");
        QWidget* book = openForm(scene, true);
        QTreeWidget* list = pictureList(book);
        QCOMPARE(list->topLevelItemCount(), 33000);
        // The last row, at index 32999, carries 33000, so neither count nor number wrapped.
        QCOMPARE(list->topLevelItem(32999)->text(0), QStringLiteral("33000"));
        QCOMPARE(list->topLevelItem(32999)->text(1), QStringLiteral("title 33000"));
    }

    void renameDialogs_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("title");
        QTest::newRow("add-book form, quotes") << false << "Bob's \"best\" cover";
        QTest::newRow("add-book form, empty") << false << "";
        QTest::newRow("detail form, quotes") << true << "Bob's \"best\" cover";
        QTest::newRow("detail form, empty") << true << "";
        QTest::newRow("detail form, the same title") << true << "a.jpg";
    }
    void renameDialogs() {
        QFETCH(bool, detail);
        QFETCH(QString, title);
        Scene scene;
        QWidget* book = openForm(scene, detail);
        // Pictures 1 (a.jpg) and 2 (b.jpg) are stored, then picture 1 is chosen.
        storePicture(scene, book, makePicture(scene.db.folder().path() + "/a.jpg", Qt::red));
        storePicture(scene, book, makePicture(scene.db.folder().path() + "/b.jpg", Qt::red));
        choose(book, 0);
        click(book, "btnRename");
        // The add-book form opens frmEditNameA and the detail form opens frmEditNameB.
        QWidget* dialog = detail ? static_cast<QWidget*>(form<frmEditNameB>())
                                 : static_cast<QWidget*>(form<frmEditNameA>());
        QCOMPARE(dialog->objectName(), QString(detail ? "frmEditNameB" : "frmEditNameA"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename Image"));
        QCOMPARE(text(dialog, "Label7"), QStringLiteral("Image Name"));
        QCOMPARE(text(dialog, "txtName"), QStringLiteral("a.jpg"));
        // While the dialog is open, both the book form and the main window are disabled.
        QVERIFY(!book->isEnabled());
        QVERIFY(!scene.main->isEnabled());
        // The picture keeps its colours behind the dialog.
        QCOMPARE(paintedColour(book), QStringLiteral("red"));

        type(dialog, "txtName", title);
        // Return in the name field saves, like the Save button.
        QTest::keyClick(child<QLineEdit>(dialog, "txtName"), Qt::Key_Return);
        QVERIFY(scene.boxes.shown().isEmpty());
        // Quotes and an empty title are stored exactly as typed.
        QCOMPARE(scene.db.column("SELECT ImageName FROM tblImages ORDER BY rowid"),
                 QStringList({title, "b.jpg"}));
        QCOMPARE(ImageTitle, title);
        // The list was refilled from the form's own book number.
        QCOMPARE(entries(book), QStringList({"1|" + title, "2|b.jpg"}));
        QVERIFY(book->isEnabled());
        // The main window stays disabled: it was disabled by the book form, which is still open.
        QVERIFY(!scene.main->isEnabled());
        // Back where the user left the book form.
        QCOMPARE(book->focusWidget(), child<QWidget>(book, "btnRename"));
        // The dialog unloads after it hides, so the check waits.
        QTRY_VERIFY(!formLoaded<frmEditNameA>() && !formLoaded<frmEditNameB>());
        // The renamed entry is still the chosen one.
        QCOMPARE(pictureList(book)->selectedItems().first()->text(0), QStringLiteral("1"));
    }

    void renameAfterADeleteRenamesTheNeighbourShown() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        addStoredPicture(scene, "2", "two", Qt::green);
        QWidget* book = openForm(scene, true);
        choose(book, 0);
        scene.boxes.answer(msg::Answer::Yes);
        // Picture 1 is deleted, so its neighbour, picture 2 in green, is shown and becomes the one
        // Rename acts on.
        click(book, "btnDelete");
        QCOMPARE(previewColour(book), QStringLiteral("green"));
        click(book, "btnRename");
        auto* dialog = form<frmEditNameB>();
        QCOMPARE(text(dialog, "txtName"), QStringLiteral("two"));
        type(dialog, "txtName", "changed");
        click(dialog, "btnSave");
        QVERIFY(book->isEnabled());
        QCOMPARE(scene.db.column("SELECT ImageName FROM tblImages"), QStringList{"changed"});
        QCOMPARE(entries(book), QStringList{"2|changed"});
        QCOMPARE(ImageTitle, QStringLiteral("changed"));
    }

    void renameOfAPictureThatIsGoneDoesNothing() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        addStoredPicture(scene, "2", "two", Qt::red);
        QWidget* book = openForm(scene, true);
        choose(book, 0);
        // The record goes behind the list's back.
        scene.db.run("DELETE FROM tblImages WHERE ImageID = '1'");
        click(book, "btnRename");
        auto* dialog = form<frmEditNameB>();
        QCOMPARE(text(dialog, "txtName"), QStringLiteral("one"));
        type(dialog, "txtName", "changed");
        // Save finds no record to update: no box, the dialog stays loaded, the book form stays
        // disabled and the held title is unchanged.
        click(dialog, "btnSave");
        QVERIFY(scene.boxes.shown().isEmpty());
        QVERIFY(!dialog->unloaded());
        QVERIFY(!book->isEnabled());
        QCOMPARE(scene.db.column("SELECT ImageName FROM tblImages"), QStringList{"two"});
        QCOMPARE(ImageTitle, QStringLiteral("one"));

        // "&Cancel" writes nothing and hands the form back.
        click(dialog, "btnCancel");
        QVERIFY(book->isEnabled());
        QTRY_VERIFY(!formLoaded<frmEditNameB>());
        QCOMPARE(entries(book), QStringList({"1|one", "2|two"}));
        QCOMPARE(scene.db.column("SELECT ImageName FROM tblImages"), QStringList{"two"});
        QCOMPARE(ImageTitle, QStringLiteral("one"));
    }

    // The rename dialog disables its book form, which has disabled the main
    // window: a click on either leaves the keyboard with the dialog.
    void clickingADisabledWindowLeavesTheKeysWithTheRenameDialog() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        QWidget* book = openForm(scene, true);
        choose(book, 0);
        click(book, "btnRename");
        auto* dialog = form<frmEditNameB>();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The name field is cleared so the final text is made only of the keys typed.
        child<QLineEdit>(dialog, "txtName")->clear();
        typeIntoFocusedWindow("Co");
        // A click on the main window, and then on the book form, must hand activation to the
        // dialog. Only then does "Cover" come out whole.
        QCOMPARE(activateAsClicked(scene.main), dialog);
        typeIntoFocusedWindow("v");
        QCOMPARE(activateAsClicked(book), dialog);
        typeIntoFocusedWindow("er");
        QCOMPARE(text(dialog, "txtName"), QStringLiteral("Cover"));
    }

    void tabbingPastCancelReturnsToTheName() {
        Scene scene;
        addStoredPicture(scene, "1", "one", Qt::red);
        QWidget* book = openForm(scene, true);
        choose(book, 0);
        click(book, "btnRename");
        auto* dialog = form<frmEditNameB>();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(dialog, "txtName"));
        // Focus runs name, Save, Cancel, then back to the name; the last step is waited for.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(dialog, "btnSave"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(dialog, "btnCancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(dialog, "txtName"));
    }

    void aFailedCopyLeavesNoTrace_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("source gone") << "source gone";
        QTest::newRow("Images missing") << "Images missing";
        QTest::newRow("Images not writable") << "Images not writable";
    }
    void aFailedCopyLeavesNoTrace() {
        QFETCH(QString, failure);
        Scene scene;
        QWidget* book = openForm(scene, true);
        const QString source = makePicture(scene.db.folder().path() + "/a.jpg", Qt::red);
        scene.dialogs.pick(source);
        // The picture is loaded before the failure is set up, so only the save fails.
        click(book, "btnLoadImage");

        // Held in a unique_ptr so the seal is lifted even when the slot returns early through
        // QSKIP.
        std::unique_ptr<SealedFolder> sealed;
        if (failure == "source gone") {
            QVERIFY(QFile::remove(source));
        } else if (failure == "Images missing") {
            // The Images folder is moved aside to "Elsewhere" so it is missing when Save is
            // pressed.
            QVERIFY(QDir(tome::appFolder()).rename("Images", "Elsewhere"));
        } else {
            sealed = std::make_unique<SealedFolder>(images());
            if (!sealed->sealed())
                QSKIP("this file system cannot refuse the superuser a new file");
        }
        click(book, "btnSaveImage");
        // The seal is lifted right after the save, before the checks and before the next row.
        sealed.reset();

        QCOMPARE(scene.boxes.shown().size(), 1);
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QVERIFY(scene.boxes.texts().first().startsWith("The picture could not be stored."));
        // Unlike a failing statement, a failed copy does not end the program.
        QVERIFY(scene.ends.isEmpty());
        // The number is used; nothing else is.
        QCOMPARE(counter(scene), QStringLiteral("1"));
        QCOMPARE(scene.db.count("tblImages"), 0);
        QVERIFY(entries(book).isEmpty());
        QCOMPARE(buttons(book), QStringLiteral("..."));
        // No folder was made, no partial file left.
        QCOMPARE(QDir(images()).exists(), failure != "Images missing");
        if (QDir(images()).exists())
            QCOMPARE(imageFiles(), QStringList());
    }

    void anExistingPictureFileIsNeverReplaced() {
        Scene scene;
        QWidget* book = openForm(scene, false);
        // Files 1.jpg and 2.jpg already exist without records. The save must skip both numbers and
        // take 3, leaving their bytes untouched.
        writeFile(images() + "1.jpg", "a newer catalogue's picture");
        writeFile(images() + "2.jpg", "another one");
        storePicture(scene, book, makePicture(scene.db.folder().path() + "/a.jpg", Qt::red));
        QCOMPARE(entries(book), QStringList{"3|a.jpg"});
        QCOMPARE(counter(scene), QStringLiteral("3"));
        QCOMPARE(fileBytes(images() + "1.jpg"), QByteArray("a newer catalogue's picture"));
        QCOMPARE(fileBytes(images() + "2.jpg"), QByteArray("another one"));
    }

    void aCancelledAddLeavesItsFilesButNotItsRecords() {
        Scene scene;
        frmAddBook* add = scene.openAdd();
        storePicture(scene, add, makePicture(scene.db.folder().path() + "/a.jpg", Qt::red));
        storePicture(scene, add, makePicture(scene.db.folder().path() + "/b.jpg", Qt::red));
        click(add, "btnCancel");
        // Right after Cancel, both records are still there, under the proposed number 1. By the
        // time a new add-book form is open they are gone.
        QCOMPARE(scene.db.column("SELECT RefID FROM tblImages"), QStringList({"1", "1"}));
        QTRY_VERIFY(!formLoaded<frmAddBook>());

        add = scene.openAdd();
        QCOMPARE(text(add, "txtBookNo"), QStringLiteral("1"));
        QCOMPARE(scene.db.count("tblImages"), 0);
        QVERIFY(entries(add).isEmpty());
        // The copied files stay, and the counter keeps 2, so the next picture is 3.
        QCOMPARE(imageFiles(), QStringList({"1.jpg", "2.jpg"}));
        storePicture(scene, add, makePicture(scene.db.folder().path() + "/c.jpg", Qt::red));
        QCOMPARE(entries(add), QStringList{"3|c.jpg"});
    }

    void aFailingStatementEndsTheProgram() {
        Scene scene;
        // The trigger makes every insert into tblImages fail with the given message.
        scene.db.run("CREATE TRIGGER fail BEFORE INSERT ON tblImages "
                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
        QWidget* book = openForm(scene, true);
        storePicture(scene, book, makePicture(scene.db.folder().path() + "/a.jpg", Qt::red));
        QCOMPARE(scene.boxes.shown().size(), 1);
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Critical);
        QVERIFY(scene.boxes.texts().first().contains("disk I/O error"));
        // A critical box quotes the database message, and the program ends with code 1.
        QCOMPARE(scene.ends, QList<int>{1});
    }

    void largePhotosAreDecodedAtThePreviewSize() {
        QTemporaryDir dir;
        const QSize preview(289, 249);
        const QString big = makePicture(dir.path() + "/big.jpg", Qt::red, "JPEG", {3000, 2000});
        // A 3000 × 2000 photo comes back decoded at exactly the preview's 289 × 249, with no other
        // size kept.
        const pictures::LoadedPicture shown = pictures::loadPicture(big, preview);
        QVERIFY(shown.ok());
        QCOMPARE(shown.image.size(), preview);
        // A small one is read as it is; the preview stretches it.
        const QString small = makePicture(dir.path() + "/small.jpg", Qt::red, "JPEG", {40, 30});
        QCOMPARE(pictures::loadPicture(small, preview).image.size(), QSize(40, 30));
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
