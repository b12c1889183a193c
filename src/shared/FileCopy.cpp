#include "FileCopy.h"

#include <QFile>
#include <QSaveFile>

namespace tome {

void copyWholeFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileCopyError("The file to copy cannot be read: " + in.errorString().toStdString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw FileCopyError("The copy cannot be written: " + out.errorString().toStdString());
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(kChunk);
        if (buffer.isEmpty() && in.error() != QFile::NoError)
            break;
        if (out.write(buffer) != buffer.size()) {
            out.cancelWriting();
            throw FileCopyError("The copy cannot be written: " + out.errorString().toStdString());
        }
    }
    if (in.error() != QFile::NoError) {
        out.cancelWriting();
        throw FileCopyError("The file to copy cannot be read: " + in.errorString().toStdString());
    }
    // commit() flushes the new file to disk before it takes the target's name.
    if (!out.commit())
        throw FileCopyError("The copy cannot be written: " + out.errorString().toStdString());
}

} // namespace tome
