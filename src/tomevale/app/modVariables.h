#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SharedRecordset.h"
#include "db/SqlStatement.h"

#include <QString>

namespace tome::app {

// State that the catalogue's windows share for the whole run. The connection
// and the recordset are made on first use, so the first user finds a fresh,
// closed object.
tome::Connection& DbConnection();
tome::Recordset& DbRecordset();

// The statement the shared recordset was last opened with.
extern tome::SqlStatement SqlText;
// The catalogue file the connection was opened on (the password is never
// kept here).
extern QString ConnectionString;
// The picture waiting to be stored and its title, or the picture last
// clicked and its title.
extern QString ImageFilePath;
extern QString ImageTitle;
extern QString SelectedImageId;
// The book the detail form is to show.
extern QString SelectedBookNo;
// Which book form opened the webcam window: 1 the add-book form, 0 the
// detail form.
extern qint16 CameraCaller;

// The connection, the recordset and SqlText together, as the plain modules
// take them.
tome::SharedRecordset DbShared();

} // namespace tome::app
