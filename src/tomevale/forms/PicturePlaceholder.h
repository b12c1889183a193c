#pragma once

#include <QPixmap>

namespace tome::forms {

// The picture a book form shows before any is loaded: a folder of
// photographs, 256 x 256 pixels, drawn rather than shipped as a file.
QPixmap picturePlaceholder();

} // namespace tome::forms
