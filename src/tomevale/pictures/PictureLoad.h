#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tome::pictures {

// A picture read for showing, or why it could not be.
struct LoadedPicture {
    QImage image;   // null when the file could not be read as a picture
    QString reason; // what went wrong, in words for the user
    bool ok() const { return !image.isNull(); }
};

// Reads a picture file for a preview of `previewSize` pixels that stretches
// it. The format is told by the content, not by the name. A large photo is
// decoded straight at the preview's size (a JPEG at a fraction of its full
// size), so it shows at once and holds little memory; a small one is read as
// it is. A file that is missing, empty, cut short, not a picture or larger
// than the reader allows gives a null image and the reason.
LoadedPicture loadPicture(const QString& path, const QSize& previewSize);

// The same for a stored picture record's location, looked up in today's
// "Images" folder when the stored path is gone (locateStoredPicture).
LoadedPicture loadStoredPicture(const QString& location, const QSize& previewSize);

} // namespace tome::pictures
