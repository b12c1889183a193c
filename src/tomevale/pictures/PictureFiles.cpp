#include "pictures/PictureFiles.h"

#include "AppFolder.h"
#include "FileCopy.h"

#include <QFileInfo>

namespace tome::pictures {

QString pictureFile(const QString& number) {
    return imagesFolder() + number + QStringLiteral(".jpg");
}

QString defaultBookPicture() {
    return systemFolder() + QStringLiteral("iDefault.jpg");
}

QString locateStoredPicture(const QString& location) {
    if (location.isEmpty() || QFileInfo::exists(location))
        return location;
    // Paths written on another system may separate folders with "\".
    const qsizetype cut =
        qMax(location.lastIndexOf(QLatin1Char('/')), location.lastIndexOf(QLatin1Char('\\')));
    const QString name = location.mid(cut + 1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return location;
    const QString moved = imagesFolder() + name;
    return QFileInfo(moved).isFile() ? moved : location;
}

void copyIntoStore(const QString& source, const QString& target) {
    if (source.isEmpty())
        throw FileCopyError("No picture is waiting to be stored.");
    StagedCopy copy(source, target);
    // The number was chosen because its file did not exist; a file that has
    // appeared since belongs to someone else and stays as it is.
    if (QFileInfo::exists(target))
        throw FileCopyError("A picture file of that number exists already: " +
                            target.toStdString());
    copy.commit();
}

} // namespace tome::pictures
