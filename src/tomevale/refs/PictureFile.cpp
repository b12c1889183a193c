#include "refs/PictureFile.h"

#include <QImageReader>

namespace tome::refs {

namespace {

// Beyond this many pixels a file is not decoded at all: a damaged or hostile
// header can claim sizes no memory holds. A 50-megapixel photograph passes.
constexpr qint64 kMaxPixels = 20000LL * 12000LL;

} // namespace

QImage readPicture(const QString& path, const QSize& size) {
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // Photographs keep the way up the camera recorded.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid())
        return {};
    if (qint64(stored.width()) * stored.height() > kMaxPixels)
        return {};
    // A JPEG is scaled while it is decoded, so a large photograph costs
    // little more than the box it fills.
    reader.setScaledSize(size);
    return reader.read();
}

} // namespace tome::refs
