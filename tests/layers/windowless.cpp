// What the catalogue's plain modules may use: their own headers, the
// shared core and Qt's pictures.
#include "booklist/BookRows.h"
#include "db/Connection.h"
#include "records/BookSaveRules.h"

#include <QImage>

bool windowlessProbe() {
    return QImage().isNull();
}
