/*
 * Defines the catalogue windows' shared state: the connection and recordset are statics built on
 * first call, the other globals start empty, and DbShared bundles them with SqlText.
 */
#include "app/modVariables.h"

namespace tome::app {

tome::Connection& DbConnection() {
    static tome::Connection connection;
    return connection;
}

tome::Recordset& DbRecordset() {
    static tome::Recordset recordset;
    return recordset;
}

tome::SqlStatement SqlText;
QString ConnectionString;
QString ImageFilePath;
QString ImageTitle;
QString SelectedImageId;
QString SelectedBookNo;
qint16 CameraCaller = 0;

tome::SharedRecordset DbShared() {
    return {DbConnection(), DbRecordset(), SqlText};
}

} // namespace tome::app
