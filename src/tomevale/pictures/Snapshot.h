#pragma once

#include <QString>

class QImage;

namespace tome::pictures {

// The webcam's snapshot waits to be stored in "Temp/tempSnapshot.jpg" under
// the application folder: bitmap (BMP) data under a ".jpg" name, which the
// picture store copies as it is.
QString snapshotFile();

// Writes the frame as the snapshot file, replacing the one before. The file
// is written beside its place and renamed over it, so a failure part-way
// never leaves a torn snapshot for a later save to store. Throws
// FileCopyError (no "Temp" folder, a full disk) and leaves the old snapshot
// as it was.
void saveSnapshot(const QImage& frame);

} // namespace tome::pictures
