/*
 * Reads picture files for showing and turns reader failures into reasons for the user.
 * loadStoredPicture first sends a stored path through locateStoredPicture; loadPicture then checks
 * that the path exists and is a file, and only then decodes, at a reduced size when the picture is
 * larger than the preview; reasonFor maps the reader's error code to words.
 */
#include "pictures/PictureLoad.h"

#include "pictures/PictureFiles.h"

#include <QFileInfo>
#include <QImageReader>

namespace tome::pictures {

namespace {

// UnknownError, and any code not listed here, falls through to the general sentence below the
// switch.
QString reasonFor(const QImageReader& reader) {
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("The file does not exist.");
    case QImageReader::DeviceError:
        return QStringLiteral("The file cannot be read.");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("The file is not a picture.");
    case QImageReader::InvalidDataError:
        return QStringLiteral("The picture is damaged or too large to show.");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("The picture cannot be read.");
}

} // namespace

LoadedPicture loadPicture(const QString& path, const QSize& previewSize) {
    LoadedPicture result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.reason = QStringLiteral("The file does not exist.");
        return result;
    }
    // A folder exists but cannot be a picture, so it is refused before any reader is opened on it.
    if (!info.isFile()) {
        result.reason = QStringLiteral("The file is not a picture.");
        return result;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    // The preview stretches the picture to its own size, so the decoder may
    // as well do that: a JPEG is then decoded at a fraction of its size.
    if (previewSize.isValid() && full.isValid() &&
        (full.width() > previewSize.width() || full.height() > previewSize.height()))
        reader.setScaledSize(previewSize);
    // A failed read leaves a null image; the reason is taken from this same reader, so it names
    // this read's error.
    result.image = reader.read();
    if (result.image.isNull())
        result.reason = reasonFor(reader);
    return result;
}

LoadedPicture loadStoredPicture(const QString& location, const QSize& previewSize) {
    return loadPicture(locateStoredPicture(location), previewSize);
}

} // namespace tome::pictures
