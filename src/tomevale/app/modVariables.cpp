#include "app/modVariables.h"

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

void OpenShared(const tome::SqlStatement& statement) {
    if (DbRecordset().state() == 1)
        DbRecordset().close();
    SqlText = statement;
    DbRecordset().open(SqlText, DbConnection());
}
