#pragma once
// All or nothing: work that writes more than one statement, run inside a
// transaction of an ADO connection, a DAO database or a DAO workspace.
//
//   InTransaction(DbConnection, [&] { ...Execute...; ...Execute...; });
//
// The transaction is committed when the work returns. When the work raises,
// the transaction is rolled back, so the files are as they were before, and
// the error goes on to the caller. Transactions nest: work run inside an
// outer transaction lands only when the outer one is committed.
#include "platform/db/Ado.h"
#include "platform/db/Dao.h"

#include <type_traits>
#include <utility>

namespace vb {

namespace detail {
inline void Begin(ADODB::Connection& cn) { cn.BeginTrans(); }
inline void Commit(ADODB::Connection& cn) { cn.CommitTrans(); }
inline void Undo(ADODB::Connection& cn) { cn.RollbackTrans(); }
inline void Begin(DAO::Database& db) { db.BeginTrans(); }
inline void Commit(DAO::Database& db) { db.CommitTrans(); }
inline void Undo(DAO::Database& db) { db.Rollback(); }
inline void Begin(DAO::Workspace& ws) { ws.BeginTrans(); }
inline void Commit(DAO::Workspace& ws) { ws.CommitTrans(); }
inline void Undo(DAO::Workspace& ws) { ws.Rollback(); }
} // namespace detail

// The file on which a transaction is open, by any handle, "" when there is
// none: the program asks the user nothing while one is.
QString FileInTransaction();

template <class Handle, class Work>
auto InTransaction(Handle& handle, Work&& work)
{
    detail::Begin(handle);
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            detail::Commit(handle);
        } else {
            auto result = work();
            detail::Commit(handle);
            return result;
        }
    } catch (...) {
        try {
            detail::Undo(handle);
        } catch (...) {
            // The error of the work is the one to report.
        }
        throw;
    }
}

} // namespace vb
