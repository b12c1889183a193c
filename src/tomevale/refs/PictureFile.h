#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tome::refs {

// Reads the picture file at `path` decoded straight at `size` (the picture
// box's size; the picture is stretched to fill it). A null image when the
// file is missing, is no picture, or is too large to decode safely.
QImage readPicture(const QString& path, const QSize& size);

} // namespace tome::refs
