#pragma once
// mdlHannbai: the program-wide database handles, opening and closing an ADO
// connection, and the literals of the SQL text the screens compose.
#include "platform/base/Variant.h"
#include "platform/db/Ado.h"
#include "platform/db/Dao.h"

#include <QString>

// The program-wide connection, opened at start-up and closed at shutdown.
extern vb::ADODB::Connection DbConnection;
// The two DAO handles on the working database of the master forms, pick
// lists, search and backup screens.
extern vb::DAO::Database LookupDb;
extern vb::DAO::Database DaoDb;
// The job master's own handle.
extern vb::DAO::Database KojiDb;
// The header recordset of the main menu's bulk erase.
extern vb::ADODB::Recordset WorkRecordset;

// The title of the messages of a connection that did not open or close.
inline const QString DbErrorTitle = QStringLiteral("データベース・エラー");

// Opens a new connection into `cn` on the database file `path`. 0 when it is
// open; -1 when not, and *failure (when given) receives the message the
// caller shows with the critical icon under DbErrorTitle:
// "データベースのオープンエラー：", the cause, a blank line and "(path)".
int OpenConnection(vb::ADODB::Connection& cn, const QString& path, QString* failure = nullptr);
// The same for a file that is only read (a backup chosen for a restore):
// nothing is ever written to it, the database layer's own upkeep included.
int OpenConnectionToRead(vb::ADODB::Connection& cn, const QString& path, QString* failure = nullptr);
// Closes `cn` and sets it to nothing. 0 when closed; -1 when closing failed,
// and *failure (when given) receives "データベースのクローズエラー：" and the
// cause, shown as the open message is. A connection that did not close is
// kept.
int CloseConnection(vb::ADODB::Connection& cn, QString* failure = nullptr);

// A text as an SQL string literal: between single quotes with every quote
// inside doubled, or NULL when the text is blank.
QString SqlText(const QString& s);
// A user's text for use inside a quoted Like pattern: quotes doubled and the
// wildcard characters of the flavour (DAO: * ? # [ ; ADO: % _ [) enclosed in
// brackets so that they match themselves. The caller adds the quotes and its
// own wildcards.
enum class LikeKind { Dao, Ado };
QString SqlLikeText(const QString& s, LikeKind kind = LikeKind::Dao);
// A date text as an SQL date literal "#yyyy/mm/dd#", NULL when blank or when
// it is the no-date text "1001/01/01" or "0000/00/00". A year written with
// four digits is kept; a one- or two-digit year goes through the window
// 00-29 → 20xx, 30-99 → 19xx. A text that is no date goes between the "#"
// signs unchanged, unless it holds a "#" itself (type mismatch, error 13).
QString SqlDate(const QString& s);
// The text itself, or NULL when it is empty.
QString SqlNumber(const QString& s);
// A value as text, "" for Null.
QString NzText(const Variant& value);
// A field's value as text, "" for Null.
inline QString FieldText(const vb::ADODB::Field& field) { return NzText(field.Value()); }
inline QString FieldText(const vb::DAO::Field& field) { return NzText(field.Value()); }
inline QString FieldText(const Variant& value) { return NzText(value); }
