#pragma once
// The runtime's Data control, without its window: a database file, a record
// source, and the recordset that the grids bound to the control show and
// follow.
//
// Code either replaces the control's recordset by a recordset it opened
// through DAO, or sets RecordSource (a table name or a SELECT text) and calls
// Refresh. Refresh reads the rows again: it opens RecordSource anew when that
// was set after the last recordset the code gave the control (or when there
// is none yet), and otherwise requeries the code's recordset, so the control
// keeps showing the rows the code chose.
//
// Bound controls register a listener: it runs when the recordset is
// replaced or refreshed, and on every move, find or edit of the control's
// recordset, whichever handle made it.
#include "platform/db/Dao.h"

#include <QHash>
#include <functional>

namespace vb {

class DataControl {
public:
    DataControl() = default;
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    // "Access 2000;" and the like; accepted as the design sets it.
    QString Connect() const { return connect_; }
    void setConnect(const QString& connect) { connect_ = connect; }
    // A program path ("\QTX\...\Delbrane.mdb"), resolved on opening.
    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path);
    QString RecordSource() const { return recordSource_; }
    void setRecordSource(const QString& source);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // The current recordset; the first use opens RecordSource on
    // DatabaseName. Raises as OpenDatabase and OpenRecordset do.
    DAO::Recordset Recordset();
    // False: the control opens nothing by itself. Until code gives it a
    // recordset or calls Refresh, Recordset() is Nothing and a bound grid
    // shows no rows; a form whose load gives the control its rows sets it,
    // so that binding the grid before the load does not read them once more.
    bool OpensOnUse() const { return opensOnUse_; }
    void setOpensOnUse(bool opens) { opensOnUse_ = opens; }
    void setRecordset(const DAO::Recordset& recordset);
    // The control's own handle on DatabaseName.
    DAO::Database Database();
    void Refresh();

    int addListener(std::function<void()> changed);
    void removeListener(int id);

private:
    void attach(const DAO::Recordset& recordset);
    void notify();
    void releaseDatabase();

    QString connect_;
    QString databaseName_;
    QString recordSource_;
    bool readOnly_ = false;
    bool opensOnUse_ = true;
    bool sourcePending_ = true;        // RecordSource set after the last recordset given
    DAO::Database db_;
    DAO::Recordset rs_;
    bool hasRecordset_ = false;
    int rsListener_ = -1;
    QHash<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

} // namespace vb
