#pragma once

#include <QPixmap>

// The picture a book form shows before any is loaded: a folder of
// photographs, 256 x 256 pixels, drawn rather than shipped as a file.
QPixmap picturePlaceholder();
