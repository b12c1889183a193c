#pragma once

#include <QString>

namespace tome::pictures {

// Where the catalogue keeps its pictures: a book's picture number n is the
// file "Images/<n>.jpg" under the application folder, whatever its content
// (a webcam frame is bitmap data under that name). The folders come with
// the installation; nothing here creates a folder or deletes a picture.

// The absolute path of picture number `number`, as a record stores it.
QString pictureFile(const QString& number);

// The picture a book form shows when its last picture entry is gone.
QString defaultBookPicture();

// The file a stored location names today. A catalogue carried to another
// application folder keeps the old absolute paths; when the stored file is
// gone, the file of the same name in today's "Images" folder is taken if it
// exists. Otherwise the location itself, for the caller to report.
QString locateStoredPicture(const QString& location);

// Copies a picture into the store as `target` through a staged copy: the new
// file appears whole or not at all. Throws FileCopyError.
void copyIntoStore(const QString& source, const QString& target);

} // namespace tome::pictures
