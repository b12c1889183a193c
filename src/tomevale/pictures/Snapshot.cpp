/*
 * Turns a webcam frame into BMP bytes in memory, then writes them to the temp snapshot path
 * through QSaveFile, which replaces the old file only when commit succeeds.
 */
#include "pictures/Snapshot.h"

#include "AppFolder.h"
#include "FileCopy.h"

#include <QBuffer>
#include <QImage>
#include <QSaveFile>

namespace tome::pictures {

QString snapshotFile() {
    return tome::tempFolder() + QStringLiteral("tempSnapshot.jpg");
}

void saveSnapshot(const QImage& frame) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into a buffer first means a frame that cannot be encoded fails before the snapshot
    // file is touched.
    if (frame.isNull() || !frame.save(&buffer, "BMP"))
        throw FileCopyError("The frame could not be turned into a bitmap.");
    const QString path = snapshotFile();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileCopyError(QStringLiteral("The snapshot could not be written to %1: %2")
                                .arg(path, file.errorString())
                                .toStdString());
}

} // namespace tome::pictures
