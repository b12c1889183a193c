// The webcam window opened from both book forms' "&Take Snapshot", with a
// scripted camera: what Capture leaves on the calling form, in the snapshot
// file and in the shared variables; what Cancel, the close box, a missing
// device and a failing save leave; and the real camera layer on a machine
// without a camera.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "BookFormRows.h"
#include "BookFormScene.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmPicture.h"
#include "Keyboard.h"
#include "platform/FrameSource.h"
#include "ui/Twips.h"

#include <functional>
#include <QCameraDevice>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;

namespace {

// The exact warning text expected from the webcam window; every check below compares recorded
// message box texts against it word for word.
const QString kNoCamera =
    QStringLiteral("No Web Camera found! Please connect the web camera are retry.");

// Builds a solid-colour frame for the scripted camera. The default size is 64 by 48, so a frame
// given another size, such as the 32 by 24 one below, can be told apart after it is saved and read
// back.
QImage frameOf(const QColor& colour, QSize size = QSize(64, 48)) {
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(colour);
    return frame;
}

// The colour in the middle of a picture, or "none" for no picture.
QString colourOf(const QImage& image) {
    if (image.isNull())
        return QStringLiteral("none");
    // Only the centre pixel is sampled, so anything at the edges of a scaled or compressed picture
    // does not change the answer.
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    for (const auto& [name, colour] :
         {std::pair{"red", QColor(Qt::red)}, std::pair{"blue", QColor(Qt::blue)},
          std::pair{"green", QColor(Qt::green)}}) {
        // A colour matches when the summed channel differences stay under 60, so small shifts such
        // as JPEG loss still count. For example, a centre of (250, 10, 5) against red (255, 0, 0)
        // gives 5 + 10 + 5 = 20, which reads "red". A grey of (128, 128, 128) is far from all
        // three colours and reads "other".
        if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                qAbs(c.blue() - colour.blue()) <
            60)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("other");
}

// A label with no pixmap yields a null image, which reports "none".
QString shownColour(QWidget* form, const char* label) {
    return colourOf(child<QLabel>(form, label)->pixmap().toImage());
}

// "&Save Image", "&Rename" and "&Delete Image": a letter for each one the
// form enables, a dot for each it disables (whether the form itself is
// enabled or not).
QString imageButtons(QWidget* form) {
    QString states;
    // isEnabledTo(form) follows the button's own enabled chain only up to the form. The letters
    // therefore stay meaningful while the form is disabled under the modal webcam window.
    const auto state = [form](const char* name, char letter) {
        return child<QPushButton>(form, name)->isEnabledTo(form) ? letter : '.';
    };
    // The order is fixed as S, R, D. For example, ".RD" means Save Image is off while Rename and
    // Delete are on.
    states += state("btnSaveImage", 'S');
    states += state("btnRename", 'R');
    states += state("btnDelete", 'D');
    return states;
}

QString snapshotPath() {
    // This is where the tests expect the snapshot under the app folder; several checks read this
    // file back.
    return tome::appFolder() + QStringLiteral("/Temp/tempSnapshot.jpg");
}

// What the webcam window looked like while it was open.
struct WhileOpen {
    bool shown = false;
    // This starts true and keeps its defaults if the window never loaded, so that case does not
    // read as a disabled caller.
    bool callerEnabled = true;
    bool modal = false;
    // The colour name of the window's own Picture1 at the moment the timer fired.
    QString preview;
    // True only when the window was still loaded and not unloaded after `act`; in that case
    // takeSnapshot closes it itself.
    bool stillOpenAfter = false;
    // The message box texts recorded up to the moment the window was seen, so warnings raised
    // while it loaded appear here.
    QStringList boxes;
};

// Presses "&Take Snapshot" on a book form. While the webcam window is open
// (the press waits for it), `act` runs on it; the window is closed after
// `act` if it is still open, so a failing check never leaves it waiting.
WhileOpen takeSnapshot(Scene& scene, QWidget* book, std::function<void(frmPicture*)> act) {
    WhileOpen seen;
    // The press blocks while the modal window is open, so this zero-delay timer, queued before the
    // click, is what runs inside it. Capturing `seen` by reference holds because this function
    // does not return until the click does.
    QTimer::singleShot(0, [&] {
        // If no webcam window is loaded, nothing is recorded and `seen` keeps its defaults.
        if (!formLoaded<frmPicture>())
            return;
        frmPicture* camera = form<frmPicture>();
        seen.shown = camera->isVisible();
        seen.callerEnabled = book->isEnabled();
        seen.modal = camera->windowModality() == Qt::ApplicationModal;
        seen.preview = shownColour(camera, "Picture1");
        seen.boxes = scene.boxes.texts();
        act(camera);
        // This is checked after `act` because a capture or cancel may already have closed the
        // window.
        seen.stillOpenAfter = formLoaded<frmPicture>() && !camera->unloaded();
        // Closing here lets the click return even when a check inside `act` failed and returned
        // early.
        if (seen.stillOpenAfter)
            camera->close();
    });
    click(book, "btnTakeSanpshot");
    return seen;
}

void capture(frmPicture* camera) {
    click(camera, "cmdTake");
}

void cancel(frmPicture* camera) {
    click(camera, "cmdCancel");
}

// Book 3 with one stored picture, listed and chosen on its detail form.
frmBookData* detailWithAChosenPicture(Scene& scene) {
    // Book 3 gets a green stored picture. A later red or blue snapshot, or a failed capture that
    // leaves the green one, can then be told apart by colour.
    scene.db.addBook(3, "Dune", "111");
    const QString stored = tome::appFolder() + QStringLiteral("/Images/1.jpg");
    frameOf(Qt::green).save(stored, "JPEG");
    scene.db.run("INSERT INTO tblImages (ImageID, RefID, ImageName, ImageLocation) "
                 "VALUES ('1', '3', 'Cover', ?)",
                 {stored});
    frmBookData* detail = scene.openDetail("3");
    QTreeWidget* list = child<QTreeWidget>(detail, "livImage");
    // With this row chosen, the detail form's buttons read ".RD" in the tests below.
    list->setCurrentItem(list->topLevelItem(0));
    return detail;
}

// Picks the book form from the data row's "detail" column: either the detail form with a chosen
// picture, or a fresh add form.
QWidget* openBook(Scene& scene, bool detail) {
    if (detail)
        return detailWithAChosenPicture(scene);
    return scene.openAdd();
}

} // namespace

class TestWebcam : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test. It deletes any webcam window still loaded so the next test's
    // formLoaded check starts false. It also resets the shared CameraCaller so one test's value
    // does not carry into the next.
    void cleanup() {
        if (formLoaded<frmPicture>())
            delete form<frmPicture>();
        CameraCaller = 0;
    }

    void windowAsLaidOut() {
        Scene scene;
        camera::CameraScript camera;
        camera.setFrame(frameOf(Qt::red));
        frmAddBook* add = scene.openAdd();
        QRect place;
        QStringList tabbed;
        const WhileOpen seen = takeSnapshot(scene, add, [&](frmPicture* window) {
            QCOMPARE(window->objectName(), QStringLiteral("frmPicture"));
            QCOMPARE(window->windowTitle(), QStringLiteral("Your Webcam"));
            QCOMPARE(window->size(), ui::twSize(7680, 6675));
            // Equal minimum and maximum sizes fix the window's size.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QVERIFY(!(window->windowFlags() & Qt::WindowMinMaxButtonsHint));
            QCOMPARE(child<QLabel>(window, "Picture1")->geometry(),
                     ui::twRect(120, 120, 7455, 6015));
            QCOMPARE(text(window, "cmdTake"), QStringLiteral("C&apture"));
            QCOMPARE(child<QWidget>(window, "cmdTake")->geometry(),
                     ui::twRect(4320, 6240, 1575, 375));
            QCOMPARE(text(window, "cmdCancel"), QStringLiteral("&Cancel"));
            QCOMPARE(child<QWidget>(window, "cmdCancel")->geometry(),
                     ui::twRect(6000, 6240, 1575, 375));
            place = window->frameGeometry();
            // The window must be active before the tab walk, or the key presses would go
            // elsewhere.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            child<QWidget>(window, "cmdTake")->setFocus(Qt::TabFocusReason);
            // Three Tab presses, starting from "C&apture".
            tabbed = tabWalk(3);
        });
        QVERIFY(seen.shown);
        QVERIFY(seen.modal);
        QVERIFY(!seen.callerEnabled);
        QCOMPARE(seen.preview, QStringLiteral("red"));
        QVERIFY(seen.boxes.isEmpty());
        // Centred on the form that opened it (a window frame's width aside).
        QVERIFY((place.center() - add->frameGeometry().center()).manhattanLength() <= 6);
        // The two buttons, and round again.
        QCOMPARE(tabbed, QStringList({"cmdCancel", "cmdTake", "cmdCancel"}));
    }

    // The webcam window is modal over its book form and the main window: a
    // click on either leaves the keyboard with the webcam window.
    void clickingADisabledWindowLeavesTheKeysWithTheWebcam_data() { eachBookForm(); }
    void clickingADisabledWindowLeavesTheKeysWithTheWebcam() {
        QFETCH(bool, detail);
        Scene scene;
        camera::CameraScript camera;
        camera.setFrame(frameOf(Qt::red));
        QWidget* book = openBook(scene, detail);
        QWidget* webcam = nullptr;
        QList<QWidget*> active;
        const WhileOpen seen = takeSnapshot(scene, book, [&](frmPicture* window) {
            webcam = window;
            if (!QTest::qWaitForWindowActive(window))
                return;
            // Each simulated click on a disabled window records which window is active afterwards;
            // both should be the webcam window.
            active << activateAsClicked(scene.main) << activateAsClicked(book);
            // Space presses the focused button, "C&apture" as the window opens.
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
        });
        QVERIFY(seen.shown);
        QCOMPARE(active, QList<QWidget*>({webcam, webcam}));
        // The Space press captured and closed the window, which is why ImageTitle then reads
        // "Snapshot".
        QVERIFY(!seen.stillOpenAfter);
        QCOMPARE(ImageTitle, QStringLiteral("Snapshot"));
    }

    void captureMakesTheFrameThePictureWaitingToBeStored_data() { eachBookForm(); }
    void captureMakesTheFrameThePictureWaitingToBeStored() {
        QFETCH(bool, detail);
        Scene scene;
        camera::CameraScript camera;
        camera.setFrame(frameOf(Qt::red));
        QWidget* book = openBook(scene, detail);
        // Before any capture, the add form has all three buttons off. The detail form with a
        // chosen picture has Rename and Delete on.
        QCOMPARE(imageButtons(book), detail ? QStringLiteral(".RD") : QStringLiteral("..."));

        const WhileOpen seen = takeSnapshot(scene, book, capture);
        QVERIFY(seen.shown);
        QVERIFY(!seen.stillOpenAfter);
        // After a capture, CameraCaller is left at 1 from the add form and at 0 from the detail
        // form.
        QCOMPARE(CameraCaller, qint16(detail ? 0 : 1));
        QVERIFY(scene.boxes.shown().isEmpty());
        QVERIFY(book->isEnabled());
        // openNow counts camera sessions still open; zero means the capture session ended with the
        // window.
        QCOMPARE(camera.openNow(), 0); // stopped and released at the closing
        // Polled, because the window's unload may finish after the click has returned.
        QTRY_VERIFY(!formLoaded<frmPicture>());

        // After a capture only Save Image is on, whichever form took it.
        QCOMPARE(imageButtons(book), QStringLiteral("S.."));
        QCOMPARE(ImageTitle, QStringLiteral("Snapshot"));
        QCOMPARE(ImageFilePath, snapshotPath());
        QCOMPARE(shownColour(book, "imgLoad"), QStringLiteral("red"));
        QCOMPARE(shownColour(book, "Picture1"), QStringLiteral("red"));
        // The captured frame is also expected on the clipboard.
        QCOMPARE(colourOf(QGuiApplication::clipboard()->image()), QStringLiteral("red"));
        // Bitmap data under the ".jpg" name.
        QVERIFY(fileBytes(snapshotPath()).startsWith("BM"));
        QCOMPARE(colourOf(QImage(snapshotPath(), "BMP")), QStringLiteral("red"));
        // The snapshot is the only file left in Temp, hidden files included.
        QVERIFY(QDir(tome::appFolder() + "/Temp").entryList(QDir::Files | QDir::Hidden) ==
                QStringList{"tempSnapshot.jpg"});
    }

    void aSecondCaptureOverwritesAndSaveImageStoresTheSnapshot() {
        Scene scene;
        camera::CameraScript camera;
        scene.db.addBook(3, "Dune", "111");
        frmBookData* detail = scene.openDetail("3");
        camera.setFrame(frameOf(Qt::red));
        takeSnapshot(scene, detail, capture);
        camera.setFrame(frameOf(Qt::blue, QSize(32, 24)));
        takeSnapshot(scene, detail, capture);
        // Each snapshot opened the camera afresh.
        QCOMPARE(camera.timesOpened(), 2);
        QCOMPARE(colourOf(QImage(snapshotPath())), QStringLiteral("blue"));
        // The 32 by 24 size shows the file holds the second frame, not a recoloured copy of the
        // first.
        QCOMPARE(QImage(snapshotPath()).size(), QSize(32, 24));
        QCOMPARE(shownColour(detail, "imgLoad"), QStringLiteral("blue"));

        // Kept so it can be compared with the copy that "&Save Image" stores.
        const QByteArray snapshot = fileBytes(snapshotPath());
        click(detail, "btnSaveImage");
        QVERIFY(scene.boxes.shown().isEmpty());
        const QString stored = tome::appFolder() + QStringLiteral("/Images/1.jpg");
        // With tblImages empty beforehand, the one expected row joins ImageID 1, book 3, the title
        // "Snapshot" and the Images/1.jpg path.
        QCOMPARE(scene.db.column("SELECT ImageID || '|' || RefID || '|' || ImageName || '|' || "
                                 "ImageLocation FROM tblImages"),
                 QStringList{"1|3|Snapshot|" + stored});
        // The stored file must be a byte-for-byte copy of the snapshot.
        QCOMPARE(fileBytes(stored), snapshot);
        QCOMPARE(child<QTreeWidget>(detail, "livImage")->topLevelItem(0)->text(1),
                 QStringLiteral("Snapshot"));
    }

    void cancelAndTheCloseBoxChangeNothingButTheButtons_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("add, cancel") << false << false;
        QTest::newRow("detail, cancel") << true << false;
        QTest::newRow("detail, close box") << true << true;
    }
    void cancelAndTheCloseBoxChangeNothingButTheButtons() {
        QFETCH(bool, detail);
        QFETCH(bool, closeBox);
        Scene scene;
        camera::CameraScript camera;
        camera.setFrame(frameOf(Qt::red));
        QWidget* book = openBook(scene, detail);
        // Taken before the window opens so the checks afterwards can show nothing changed.
        const QString filePath = ImageFilePath;
        const QString title = ImageTitle;
        const QString buttonsBefore = imageButtons(book);
        const QString previewBefore = shownColour(book, "imgLoad");

        const WhileOpen seen = takeSnapshot(scene, book, [&](frmPicture* window) {
            if (closeBox)
                QVERIFY(window->close());
            else
                cancel(window);
        });
        QVERIFY(seen.shown);
        QVERIFY(!seen.stillOpenAfter);
        QVERIFY(book->isEnabled());
        QCOMPARE(camera.openNow(), 0);
        QCOMPARE(ImageFilePath, filePath);
        QCOMPARE(ImageTitle, title);
        QCOMPARE(shownColour(book, "imgLoad"), previewBefore);
        // The book form's Picture1 shows no picture after Cancel or the close box.
        QCOMPARE(shownColour(book, "Picture1"), QStringLiteral("none"));
        // Rename and Delete go off after every closing; Save Image stays.
        QCOMPARE(imageButtons(book), buttonsBefore.left(1) + "..");
        // No snapshot file is written when the window is closed without capturing.
        QVERIFY(!QFile::exists(snapshotPath()));
        QVERIFY(scene.boxes.shown().isEmpty());
    }

    void aSnapshotOnTheAddFormThenOnTheDetailFormLandsOnTheDetailForm() {
        Scene scene;
        camera::CameraScript camera;
        scene.db.addBook(3, "Dune", "111");
        camera.setFrame(frameOf(Qt::red));
        frmAddBook* add = scene.openAdd();
        takeSnapshot(scene, add, capture);
        // The add form's capture leaves CameraCaller at 1 before the detail form takes over.
        QCOMPARE(CameraCaller, qint16(1));
        click(add, "btnCancel");
        // Polled until the add form has unloaded, so the detail form opens on its own.
        QTRY_VERIFY(!formLoaded<frmAddBook>());

        camera.setFrame(frameOf(Qt::blue));
        frmBookData* detail = scene.openDetail("3");
        QCOMPARE(imageButtons(detail), QStringLiteral("..."));
        const WhileOpen seen = takeSnapshot(scene, detail, capture);
        // The detail form is disabled while the webcam window is open over it.
        QVERIFY(!seen.callerEnabled);
        QCOMPARE(CameraCaller, qint16(0));
        QVERIFY(detail->isEnabled());
        QCOMPARE(shownColour(detail, "imgLoad"), QStringLiteral("blue"));
        QCOMPARE(shownColour(detail, "Picture1"), QStringLiteral("blue"));
        QCOMPARE(imageButtons(detail), QStringLiteral("S.."));
        QVERIFY(!scene.main->isEnabled()); // the detail form is still open
    }

    // A frame that cannot be stored: no frame yet, no "Temp" folder. The
    // warning, the window stays, nothing the form's "&Save Image" would
    // store changes; a later capture that succeeds closes it.
    void aCaptureThatFailsWarnsAndKeepsTheWindowOpen_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no frame yet") << "frame";
        QTest::newRow("no Temp folder") << "temp";
    }
    void aCaptureThatFailsWarnsAndKeepsTheWindowOpen() {
        QFETCH(QString, failure);
        Scene scene;
        camera::CameraScript camera;
        QWidget* book = detailWithAChosenPicture(scene);
        const QString temp = tome::appFolder() + QStringLiteral("/Temp");
        // The "frame" row gives the camera a null frame. The "temp" row deletes the Temp folder,
        // so there is nowhere to write the snapshot.
        if (failure == QLatin1String("frame"))
            camera.setFrame(QImage());
        else {
            camera.setFrame(frameOf(Qt::red));
            QVERIFY(QDir(temp).removeRecursively());
        }
        QStringList warned;
        bool openAfterFailure = false;
        QString buttonsWhileOpen;
        const WhileOpen seen = takeSnapshot(scene, book, [&](frmPicture* window) {
            capture(window);
            // The warnings recorded after the first, failing capture only.
            warned = scene.boxes.texts();
            openAfterFailure = window->isVisible() && !window->unloaded();
            // The buttons while the window is still open after the failure: ".RD", as before it
            // opened.
            buttonsWhileOpen = imageButtons(book);
            // Put right, the next capture succeeds and closes the window.
            camera.setFrame(frameOf(Qt::blue));
            // Recreating Temp, together with the blue frame, lets the second capture save and
            // close the window.
            QVERIFY(QDir().mkpath(temp));
            capture(window);
        });
        QCOMPARE(warned, QStringList{kNoCamera});
        // The warning uses the exclamation icon and an OK button alone.
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(scene.boxes.shown().first().buttons, msg::Buttons::Ok);
        QVERIFY(openAfterFailure);
        QCOMPARE(buttonsWhileOpen, QStringLiteral(".RD"));
        QVERIFY(!seen.stillOpenAfter);
        // Exactly one box across both captures, since the successful capture raises none.
        QCOMPARE(scene.boxes.shown().size(), 1);
        QCOMPARE(ImageTitle, QStringLiteral("Snapshot"));
        QCOMPARE(shownColour(book, "imgLoad"), QStringLiteral("blue"));
    }

    void aFailedCaptureLeavesTheWaitingPictureAsItWas() {
        Scene scene;
        camera::CameraScript camera;
        QWidget* book = detailWithAChosenPicture(scene);
        const QString filePath = ImageFilePath;
        const QString title = ImageTitle;
        QVERIFY(QDir(tome::appFolder() + "/Temp").removeRecursively());
        camera.setFrame(frameOf(Qt::red));
        const WhileOpen seen = takeSnapshot(scene, book, capture);
        // The failed capture keeps the window open. takeSnapshot then closes it, and that closing
        // turns Rename and Delete off, hence "..." below.
        QVERIFY(seen.stillOpenAfter); // closed by the test after the warning
        QCOMPARE(scene.boxes.texts(), QStringList{kNoCamera});
        QCOMPARE(ImageFilePath, filePath);
        QCOMPARE(ImageTitle, title);
        QCOMPARE(imageButtons(book), QStringLiteral("..."));
        // Green is the picture stored by detailWithAChosenPicture, so the preview is untouched by
        // the failed red capture.
        QCOMPARE(shownColour(book, "imgLoad"), QStringLiteral("green"));
        QVERIFY(book->isEnabled());
    }

    void noDeviceWarnsAtLoadAndTheWindowOpensEmpty() {
        Scene scene;
        camera::CameraScript camera;
        // No device is present, so the window has no camera to open.
        camera.setPresent(false);
        frmAddBook* add = scene.openAdd();
        QStringList afterCapture;
        const WhileOpen seen = takeSnapshot(scene, add, [&](frmPicture* window) {
            capture(window);
            afterCapture = scene.boxes.texts();
            cancel(window);
        });
        // The warning was already raised during loading, before the timer saw the window.
        QCOMPARE(seen.boxes, QStringList{kNoCamera}); // before the window showed
        QVERIFY(seen.shown);
        QCOMPARE(seen.preview, QStringLiteral("none"));
        // Capturing with no device warns a second time, giving two identical texts.
        QCOMPARE(afterCapture, QStringList({kNoCamera, kNoCamera}));
        QVERIFY(!seen.stillOpenAfter);
        QVERIFY(add->isEnabled());
        // Nothing was captured, so the buttons stay off and ImageFilePath stays empty.
        QCOMPARE(imageButtons(add), QStringLiteral("..."));
        QVERIFY(ImageFilePath.isEmpty());
    }

    void aCameraThatFailsWhileOpenLeavesTheWindowUsable() {
        Scene scene;
        camera::CameraScript camera;
        camera.setFrame(frameOf(Qt::red));
        frmAddBook* add = scene.openAdd();
        QString previewAfterFailure;
        const WhileOpen seen = takeSnapshot(scene, add, [&](frmPicture* window) {
            // A null frame mid-session clears the window's preview to "none".
            camera.setFrame(QImage()); // unplugged
            previewAfterFailure = shownColour(window, "Picture1");
            capture(window);
            cancel(window);
        });
        QCOMPARE(seen.preview, QStringLiteral("red"));
        QCOMPARE(previewAfterFailure, QStringLiteral("none"));
        // The one warning comes from the capture attempted after the frame went null.
        QCOMPARE(scene.boxes.texts(), QStringList{kNoCamera});
        QVERIFY(!seen.stillOpenAfter);
        QVERIFY(add->isEnabled());
        // Cancel still releases the camera after the failure.
        QCOMPARE(camera.openNow(), 0);
    }

    // The real camera layer: on a machine without a camera, the warning,
    // then the window, and nothing waits.
    void theRealCameraLayerWithoutADevice() {
        // Only runs when Qt lists no video inputs; otherwise the test skips.
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
        Scene scene;
        frmAddBook* add = scene.openAdd();
        const WhileOpen seen = takeSnapshot(scene, add, [&](frmPicture* window) {
            capture(window);
            cancel(window);
        });
        QVERIFY(seen.shown);
        QCOMPARE(seen.boxes, QStringList{kNoCamera});
        // One warning at load and one from the capture.
        QCOMPARE(scene.boxes.texts(), QStringList({kNoCamera, kNoCamera}));
        QVERIFY(add->isEnabled());
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, calling cleanup
// after each one.
QTEST_MAIN(TestWebcam)
#include "test_webcam.moc"
