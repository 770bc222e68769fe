/*
 * Ends a handle's open transactions, and replaces a recordset's rows, name index and position
 * together.
 */
#include "platform/db/Handle.h"

namespace vb::dbcore {

void FileHandle::close()
{
    // Must precede the reset: with a null file, rollbackAll only forgets the levels.
    own_.rollbackAll(file_.get());
    file_.reset();
}

void RowSet::take(Result rows)
{
    result = std::move(rows);
    names_ = NameIndex(result.names);
    pos = 0;
    open_ = true;
}

void RowSet::release()
{
    open_ = false;
    result = Result();
    names_ = NameIndex();
    pos = 0;
}

} // namespace vb::dbcore
