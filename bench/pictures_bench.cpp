// Times the picture store of the book detail form for a book with many
// pictures: RefreshList, and the preview of a large photo chosen in the
// list, with the peak memory of the process while it shows.
//
//   pictures_bench [--pictures 10000] [--runs 5] [--photo 6000x4000]
//
// Everything is made in a temporary application folder and removed after.
// The photo is drawn by a process of its own, so that the peak memory
// measured here is the window's alone.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "AppFolder.h"
#include "BenchSupport.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "forms/frmBookData.h"
#include "pictures/PictureLoad.h"
#include "ui/Style.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <vector>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace bench;

namespace {

const QString kPassword = QStringLiteral("bench-password");

// Turns kB into MB; for example, 1048576 kB gives 1024.0.
double mb(qint64 kb) {
    return double(kb) / 1024;
}

// A photo-like picture: smooth colours with fine grain, saved as a JPEG of
// ordinary quality (some megabytes, as a camera writes).
int makePhoto(const QString& path, const QSize& size) {
    // Red ramps with x, green with y and blue sits near 128, and all three get the same grain of 0
    // to 23. The & 0xff wraps anything above 255: 255 + 5 becomes 4.
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed draws the same photo for the same size.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x * 255 / size.width() + grain) & 0xff,
                           (y * 255 / size.height() + grain) & 0xff, (128 + grain) & 0xff);
        }
    }
    // Gives 0 when the file was saved and 1 otherwise. main returns it, and the parent's
    // QProcess::execute reads it.
    return image.save(path, "JPEG", 85) ? 0 : 1;
}

// Builds a temporary catalogue with one book carrying pictures rows plus 50000 rows for other
// books. It then opens the detail form and times its list, the preview and the bare decode, and
// prints them.
int run(int pictures, int runs, const QSize& photoSize, const QString& self) {
    QTemporaryDir folder;
    // Images must exist before the photo is written into it.
    QDir(folder.path()).mkpath(QStringLiteral("Images"));
    QDir(folder.path()).mkpath(QStringLiteral("System"));
    setAppFolderOverride(folder.path());
    catalogue::createCatalogueFile(databasePath(), kPassword);
    DbConnection().open(databasePath(), kPassword);

    // The photo first, in a process of its own.
    const QString photo = imagesFolder() + QStringLiteral("1.jpg");
    // This same program is run again with --make-photo. The memory used to draw the full-size
    // image is then held by that child and never raises this process's VmHWM. Any non-zero result
    // counts as failure.
    if (QProcess::execute(self, {QStringLiteral("--make-photo"), photo,
                                 QString::number(photoSize.width()),
                                 QString::number(photoSize.height())}) != 0) {
        out() << "cannot make the photo\n";
        return 1;
    }

    {
        // All the inserts share one transaction and so one commit.
        Transaction transaction(DbConnection());
        DbConnection().execute(SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (1, 'Atlas')")));
        // The IDs run from 1 to pictures, all with RefID '1', and each location is i.jpg in the
        // Images folder.
        for (int i = 1; i <= pictures; ++i)
            DbConnection().execute(SqlStatement(
                QStringLiteral("INSERT INTO tblImages (ImageID, RefID, ImageName, ImageLocation) "
                               "VALUES (?, '1', ?, ?)"),
                {QString::number(i), QStringLiteral("Page %1 of the atlas").arg(i),
                 imagesFolder() + QString::number(i) + QStringLiteral(".jpg")}));
        // Other books' pictures around it.
        DbConnection().execute(SqlStatement(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 50000) INSERT INTO tblImages (ImageID, RefID, ImageName) "
                           "SELECT 100000 + i, 2 + i % 5000, 'other' FROM n")));
        // Commits the book, its picture rows and the recursive statement's 50000 rows together.
        // Those rows have IDs 100001 to 150000, and their RefID runs through 2 to 5001, since i %
        // 5000 takes the values 0 to 4999.
        transaction.commit();
    }

    SelectedBookNo = QStringLiteral("1");
    frmBookData* detail = nullptr;
    // Only the making of the form is timed; showing it comes after.
    const double open = timeMs([&] { detail = form<frmBookData>(); });
    detail->show();
    QCoreApplication::processEvents();
    auto* list = detail->findChild<QTreeWidget*>(QStringLiteral("livImage"));

    std::vector<double> refresh;
    for (int i = 0; i < runs; ++i) {
        // Each RefreshList is timed on its own. The events after it are handled outside the
        // timing.
        refresh.push_back(timeMs([&] { detail->RefreshList(); }));
        QCoreApplication::processEvents();
    }

    // The preview: the list entry of the photo is chosen, as by the arrow
    // keys, and the window paints it.
    const qint64 beforeKb = statusKb("VmHWM:");
    const double preview = timeMs([&] {
        // repaint() paints at once, so the painting of the chosen picture falls inside the timing.
        list->setCurrentItem(list->topLevelItem(0));
        detail->repaint();
    });
    const qint64 peakKb = statusKb("VmHWM:");
    // The size the picture is actually shown at, read from the label's pixmap.
    const QSize shown = detail->findChild<QLabel*>(QStringLiteral("imgLoad"))->pixmap().size();

    std::vector<double> decode;
    // Decodes the same photo at the label's size, runs times, with no window work involved.
    const QSize previewSize = detail->findChild<QLabel*>(QStringLiteral("imgLoad"))->size();
    for (int i = 0; i < runs; ++i)
        decode.push_back(timeMs([&] { pictures::loadPicture(photo, previewSize); }));

    out() << QStringLiteral("book with %1 pictures (%2 rows in tblImages)\n")
                 .arg(pictures)
                 .arg(pictures + 50000);
    out() << QStringLiteral("  form opened with its list filled:   %1 ms\n").arg(open, 0, 'f', 1);
    out() << QStringLiteral("  RefreshList (%1 rows), median of %2:  %3 ms (goal 100 ms)\n")
                 .arg(list->topLevelItemCount())
                 .arg(runs)
                 .arg(median(refresh), 0, 'f', 1);
    out() << QStringLiteral("photo %1 x %2, %3 MB on disk\n")
                 .arg(photoSize.width())
                 .arg(photoSize.height())
                 .arg(double(QFileInfo(photo).size()) / (1024 * 1024), 0, 'f', 1);
    out() << QStringLiteral("  preview (entry chosen, picture shown): %1 ms (goal 150 ms), "
                            "shown at %2 x %3\n")
                 .arg(preview, 0, 'f', 1)
                 .arg(shown.width())
                 .arg(shown.height());
    out() << QStringLiteral("  decode alone, median of %1:           %2 ms\n")
                 .arg(runs)
                 .arg(median(decode), 0, 'f', 1);
    out() << QStringLiteral("  peak memory (VmHWM): %1 MB before the preview, %2 MB after\n")
                 .arg(mb(beforeKb), 0, 'f', 1)
                 .arg(mb(peakKb), 0, 'f', 1);
    out().flush();

    delete detail;
    // The recordset is closed before the connection.
    DbRecordset().close();
    DbConnection().close();
    setAppFolderOverride(QString());
    return 0;
}

} // namespace

// The arguments are read by hand so that --make-photo is seen before Options, which would refuse
// it.
int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QStringLiteral("--make-photo")) {
        // The child makes no GUI application; it only draws and saves the photo, and its exit code
        // goes back to run.
        QCoreApplication app(argc, argv);
        return makePhoto(args.value(1), QSize(args.value(2).toInt(), args.value(3).toInt()));
    }
    // The offscreen platform is used only when the caller has not chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(
        args,
        QStringLiteral("usage: pictures_bench [--pictures 10000] [--runs 5] [--photo 6000x4000]"),
        {QStringLiteral("--pictures"), QStringLiteral("--runs"), QStringLiteral("--photo")});
    // "6000x4000" splits on 'x' into {6000, 4000}. A single number, or three, fails the check
    // below.
    const QList<qint64> photo =
        options.numbers(QStringLiteral("--photo"), QStringLiteral("6000x4000"), QLatin1Char('x'));
    if (photo.size() != 2)
        options.refuse(QStringLiteral("--photo needs WIDTHxHEIGHT"));
    const int pictures = int(options.number(QStringLiteral("--pictures"), 10000));
    const int runs = int(options.number(QStringLiteral("--runs"), 5));
    ui::applyApplicationStyle(app);
    // The program's own path is passed so that run can start it again to make the photo.
    return run(pictures, runs, QSize(int(photo[0]), int(photo[1])),
               QCoreApplication::applicationFilePath());
}
