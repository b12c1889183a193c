#pragma once

#include "db/Recordset.h"
#include "db/SqlStatement.h"

namespace tome {

class Connection;

// The one recordset that the catalogue's windows reuse, the connection it
// opens on and the statement it was last opened with, handed as one to the
// code that reads and writes through them. It refers to them and owns none.
struct SharedRecordset {
    Connection& connection;
    Recordset& recordset;
    SqlStatement& sqlText;

    // Closes the recordset if it is open, keeps the statement and opens the
    // recordset on it, so that the statement is always the last one run.
    Recordset& open(const SqlStatement& statement) const {
        if (recordset.state() == 1)
            recordset.close();
        sqlText = statement;
        recordset.open(sqlText, connection);
        return recordset;
    }
};

} // namespace tome
