/*
 * Opens the database and recordset on demand and passes changes on to listeners. A new path or
 * access mode just drops the database handle, and Database() opens another when next asked. A
 * recordset opened here or handed in goes through attach(), which moves the control's one
 * registration to it, before notify() runs.
 */
#include "platform/db/DataControl.h"

namespace vb {

DataControl::~DataControl()
{
    // The callback holds this, and the recordset may outlive the control through another handle.
    if (hasRecordset_ && rsListener_ >= 0)
        rs_.removeListener(rsListener_);
}

void DataControl::setDatabaseName(const QString& path)
{
    if (path == databaseName_)
        return;
    databaseName_ = path;
    releaseDatabase();
}

void DataControl::setRecordSource(const QString& source)
{
    recordSource_ = source;
    sourcePending_ = true;
}

void DataControl::setReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    releaseDatabase();
}

// The next use opens the file anew, as now named and with the access now set.
void DataControl::releaseDatabase()
{
    if (!db_.isNothing() && db_.isOpen())
        db_.Close();
    db_.setNothing();
}

DAO::Database DataControl::Database()
{
    if (db_.isNothing() || !db_.isOpen())
        db_ = DAO::OpenDatabase(databaseName_, Variant(), Variant(readOnly_), connect_);
    return db_;
}

DAO::Recordset DataControl::Recordset()
{
    if (!hasRecordset_ && opensOnUse_)
        Refresh();
    return rs_;
}

void DataControl::setRecordset(const DAO::Recordset& recordset)
{
    sourcePending_ = false;
    attach(recordset);
    notify();
}

void DataControl::Refresh()
{
    if (sourcePending_ || !hasRecordset_) {
        attach(Database().OpenRecordset(recordSource_, dbOpenDynaset));
        // Cleared after the open, so one that raises leaves the source pending for the next
        // Refresh.
        sourcePending_ = false;
        notify();
    } else {
        // Requery tells the bound controls itself.
        rs_.Requery();
    }
}

int DataControl::addListener(std::function<void()> changed)
{
    const int id = nextListener_++;
    listeners_.insert(id, std::move(changed));
    return id;
}

void DataControl::removeListener(int id) { listeners_.remove(id); }

void DataControl::attach(const DAO::Recordset& recordset)
{
    if (hasRecordset_ && rsListener_ >= 0)
        rs_.removeListener(rsListener_);
    // Stays -1 when the new recordset is Nothing, so no stale id is removed later.
    rsListener_ = -1;
    rs_ = recordset;
    hasRecordset_ = !rs_.isNothing();
    if (hasRecordset_)
        rsListener_ = rs_.addListener([this] { notify(); });
}

void DataControl::notify()
{
    // A callback may add or remove listeners; the copy keeps this loop valid, though one removed
    // meanwhile still runs.
    const auto copy = listeners_;
    for (const auto& f : copy)
        f();
}

} // namespace vb
