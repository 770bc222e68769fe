#include "platform/db/EngineInternal.h"

#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/db/Collation.h"
#include "platform/db/JetSql.h"
#include "platform/db/MdbReader.h"
#include "platform/db/Storage.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vb::dbcore {

[[noreturn]] void Fail(int number, const QString& text) { throw RuntimeError(number, text); }

// --- Names and types -----------------------------------------------------------

QString FoldName(const QString& name) { return name.toCaseFolded(); }

bool SameName(const QString& a, const QString& b) { return a.size() == b.size() && FoldName(a) == FoldName(b); }

long DefaultSize(int type)
{
    switch (type) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbCurrency: return 8;
    case dbSingle: return 4;
    case dbDouble: return 8;
    case dbDate: return 8;
    case dbText: return 255;
    case dbMemo: return 0;
    default: return 0;
    }
}

QString DeclaredType(int type, long size)
{
    switch (type) {
    case dbBoolean: return QStringLiteral("BIT");
    case dbByte: return QStringLiteral("BYTE");
    case dbInteger: return QStringLiteral("SHORT");
    case dbLong: return QStringLiteral("LONG");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("SINGLE");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbMemo: return QStringLiteral("LONGTEXT");
    case dbText:
    default: return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    }
}

void ParseDeclaredType(const QString& declared, int* type, long* size)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const auto m = re.match(declared);
    const QString name = (m.hasMatch() ? m.captured(1) : declared).trimmed().toUpper();
    const long n = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toLong() : 0;
    int t;
    if (name == QLatin1String("TEXT") || name == QLatin1String("VARCHAR") || name == QLatin1String("CHAR")
        || name == QLatin1String("NVARCHAR") || name == QLatin1String("NCHAR") || name == QLatin1String("STRING")
        || name == QLatin1String("CHARACTER") || name == QLatin1String("ALPHANUMERIC") || name.isEmpty())
        t = dbText;
    else if (name == QLatin1String("LONGTEXT") || name == QLatin1String("MEMO") || name == QLatin1String("NOTE")
             || name == QLatin1String("CLOB") || name == QLatin1String("NTEXT"))
        t = dbMemo;
    else if (name == QLatin1String("CURRENCY") || name == QLatin1String("MONEY"))
        t = dbCurrency;
    else if (name == QLatin1String("LONG") || name == QLatin1String("INTEGER") || name == QLatin1String("INT")
             || name == QLatin1String("INTEGER4") || name == QLatin1String("COUNTER")
             || name == QLatin1String("AUTOINCREMENT") || name == QLatin1String("LONG INTEGER"))
        t = dbLong;
    else if (name == QLatin1String("SHORT") || name == QLatin1String("SMALLINT") || name == QLatin1String("INTEGER2"))
        t = dbInteger;
    else if (name == QLatin1String("BYTE") || name == QLatin1String("TINYINT") || name == QLatin1String("INTEGER1"))
        t = dbByte;
    else if (name == QLatin1String("BIT") || name == QLatin1String("YESNO") || name == QLatin1String("LOGICAL")
             || name == QLatin1String("BOOLEAN") || name == QLatin1String("LOGICAL1"))
        t = dbBoolean;
    else if (name == QLatin1String("SINGLE") || name == QLatin1String("REAL") || name == QLatin1String("FLOAT4")
             || name == QLatin1String("IEEESINGLE"))
        t = dbSingle;
    else if (name == QLatin1String("DOUBLE") || name == QLatin1String("FLOAT") || name == QLatin1String("FLOAT8")
             || name == QLatin1String("NUMBER") || name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL")
             || name == QLatin1String("IEEEDOUBLE"))
        t = dbDouble;
    else if (name == QLatin1String("DATETIME") || name == QLatin1String("DATE") || name == QLatin1String("TIME")
             || name == QLatin1String("TIMESTAMP"))
        t = dbDate;
    else
        t = dbText;
    *type = t;
    *size = t == dbText ? (n > 0 ? n : 255) : DefaultSize(t);
}

QString columnSql(const ColumnDef& c)
{
    QString s = QuoteName(c.name) + QLatin1Char(' ') + DeclaredType(c.type, c.size);
    if (c.required)
        s += QStringLiteral(" NOT NULL");
    // NOCASE is the layer's own comparison (Collation.h) on every connection,
    // kept under the name the files have always declared.
    if (c.type == dbText || c.type == dbMemo)
        s += QStringLiteral(" COLLATE NOCASE");
    return s;
}

// --- Paths ---------------------------------------------------------------------

QString ResolvePath(const QString& path) { return paths::Resolve(path.trimmed()); }

QString SelectOf(const QString& source)
{
    const QString sql = source.trimmed();
    static const QRegularExpression statement(QStringLiteral(R"(^(SELECT|TRANSFORM|PARAMETERS)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (sql.isEmpty() || statement.match(sql).hasMatch())
        return sql;
    // A table name, alone or followed by its condition or order
    // ("見積書テーブル order by 見積書ＮＯ ").
    static const QRegularExpression tableWithClause(QStringLiteral(R"(^(\[[^\]]+\]|[^\s\[\]]+)(\s+(?:WHERE|ORDER\s+BY)\b.*)?$)"),
                                                    QRegularExpression::CaseInsensitiveOption
                                                        | QRegularExpression::DotMatchesEverythingOption);
    const auto m = tableWithClause.match(sql);
    if (!m.hasMatch())
        return QStringLiteral("SELECT * FROM [%1]").arg(sql);
    const QString name = m.captured(1);
    return QStringLiteral("SELECT * FROM ") + (name.startsWith(QLatin1Char('[')) ? name : QLatin1Char('[') + name + QLatin1Char(']'))
        + m.captured(2);
}

QString DataSourceOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString& p : parts) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = p.left(eq).trimmed();
        if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("DATABASE"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("DBQ"), Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1).trimmed();
    }
    return text.contains(QLatin1Char('=')) ? QString() : text.trimmed();
}

// --- Opening files ---------------------------------------------------------------

namespace {

QHash<QString, std::weak_ptr<FileConnection>>& registry()
{
    static QHash<QString, std::weak_ptr<FileConnection>> map;
    return map;
}

QString registryKey(const QString& path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

} // namespace

FileKind kindOf(const QString& path)
{
    QFile f(path);
    const QFileInfo info(path);
    if (info.isDir())
        return FileKind::Folder;
    if (!info.isFile())
        return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    const QByteArray head = f.read(32);
    if (head.isEmpty())
        return FileKind::Empty;
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return FileKind::Sqlite;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return FileKind::Jet;
    return FileKind::Other;
}

bool IsFileOpen(const QString& resolvedPath)
{
    auto it = registry().find(registryKey(resolvedPath));
    return it != registry().end() && !it->expired();
}

QString FileInTransaction()
{
    for (const auto& entry : registry()) {
        const auto file = entry.lock();
        if (file && !sqlite3_get_autocommit(file->handle()))
            return file->path();
    }
    return QString();
}

bool FileConnection::stale() const
{
    if (jetSize_ < 0)
        return false;
    const QFileInfo info(path_);
    return !info.isFile() || info.size() != jetSize_ || info.lastModified().toMSecsSinceEpoch() != jetChanged_;
}

// The shared connection of a file: the one open when it serves the caller,
// else a new one that new handles get from then on. A connection opened
// only to read serves no handle that may write.
std::shared_ptr<FileConnection> OpenConnectionOf(const QString& path, bool readOnly, bool onlyRead)
{
    const QString key = registryKey(path);
    if (auto existing = registry().value(key).lock())
        if (!existing->stale() && (readOnly || onlyRead || !existing->onlyRead()))
            return existing;
    const FileKind kind = kindOf(path);
    switch (kind) {
    case FileKind::Missing:
        Fail(jeterr::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    case FileKind::Folder:
        Fail(jeterr::NoPermission, QStringLiteral("'%1' はフォルダです。データベースとして開けません。").arg(path));
    case FileKind::Unreadable:
        Fail(jeterr::NoPermission, QStringLiteral("ファイル '%1' を開けません。アクセス権がありません。").arg(path));
    case FileKind::Empty:
    case FileKind::Other:
        Fail(jeterr::UnrecognisedFormat, QStringLiteral("データベース形式 '%1' を認識できません。").arg(path));
    default:
        break;
    }
    std::shared_ptr<FileConnection> c(new FileConnection());
    c->path_ = path;
    if (kind == FileKind::Jet) {
        c->readOnly_ = true;
        const QFileInfo info(path);
        c->jetSize_ = info.size();
        c->jetChanged_ = info.lastModified().toMSecsSinceEpoch();
        int rc = sqlite3_open_v2(":memory:", &c->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            failSqlite(c->db_, rc, QString());
        sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        RegisterFunctions(c->db_);
        RegisterCollations(c->db_);
        CopyJetFile(path, c->db_);  // raises for a damaged file
        c->exec(QStringLiteral("PRAGMA query_only = 1"));
    } else {
        // The one connection serves every handle, so it is opened for
        // writing whenever the file allows it; a read-only handle is kept
        // from writing by the handle itself.
        const QByteArray p = path.toUtf8();
        c->onlyRead_ = onlyRead;
        // URI names are understood in ATTACH ("file:…?mode=ro" attaches a
        // file only to read it); the file's own path is absolute, never one.
        // Only the program's one thread uses a connection: its statements
        // take no lock of their own.
        int rc = sqlite3_open_v2(p.constData(), &c->db_,
                                 (onlyRead ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK)
            failSqlite(c->db_, rc, QString());
        c->readOnly_ = sqlite3_db_readonly(c->db_, "main") == 1;
        sqlite3_extended_result_codes(c->db_, 1);
        // A name in double quotes is a name, never a text.
        sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_busy_timeout(c->db_, 2000);
        RegisterFunctions(c->db_);
        RegisterCollations(c->db_);
        // A dynaset in another order than its table's reads its rows again
        // by rowid, in that order: the pages read by its query stay held
        // (up to 32 MB, taken as they are read), so that those reads find
        // them in memory rather than each going to the file again.
        sqlite3_exec(c->db_, "PRAGMA main.cache_size = -32768", nullptr, nullptr, nullptr);
        // Reading the schema finds a damaged or foreign file at once.
        {
            Statement st(c->db_, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (st.prepareCode() != SQLITE_OK)
                failSqlite(c->db_, st.prepareCode(), path);
            const int step = sqlite3_step(st.get());
            if (step != SQLITE_ROW)
                failSqlite(c->db_, step, path);
        }
        KeepTextIndexesInOrder(c->db_);
        c->attachLinks();
    }
    registry().insert(key, c);
    return c;
}

std::shared_ptr<FileConnection> OpenFile(const QString& path, bool readOnly)
{
    return OpenConnectionOf(path, readOnly, false);
}

std::shared_ptr<FileConnection> OpenFileToRead(const QString& path)
{
    return OpenConnectionOf(path, true, true);
}

std::shared_ptr<FileConnection> CreateFile(const QString& path, bool flushedByCaller)
{
    if (QFileInfo::exists(path))
        Fail(jeterr::DatabaseExists, QStringLiteral("データベース '%1' は既に存在します。").arg(path));
    // Made empty first, so that it is no more open to others than the
    // program's other files; a file that cannot be made is refused below.
    const int made = fileops::CreateNewFile(path, O_RDWR);
    if (made < 0 && errno == EEXIST)
        Fail(jeterr::DatabaseExists, QStringLiteral("データベース '%1' は既に存在します。").arg(path));
    if (made >= 0)
        ::close(made);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const RuntimeError e = SqliteError(db, rc, path);
        sqlite3_close_v2(db);
        throw RuntimeError(e.number(), QStringLiteral("データベース '%1' を作成できません。(%2)").arg(path, e.description()),
                           e.details());
    }
    // The file gets its header (and the table of links) at once, stamped as
    // holding its text indexes in order (it holds none yet), so that opening
    // it writes nothing more. A folder that refuses the new file makes it
    // read-only; a full disk or an I/O error is named as such.
    if (flushedByCaller)
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    const QByteArray create = "BEGIN; CREATE TABLE IF NOT EXISTS __jet_links (name TEXT, connect TEXT, source TEXT); "
                              "PRAGMA main.application_id = "
                              + QByteArray::number(kTextIndexStamp) + "; COMMIT";
    char* err = nullptr;
    const int wrc = sqlite3_exec(db, create.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (wrc != SQLITE_OK) {
        const RuntimeError e = SqliteError(db, wrc, path);
        sqlite3_close_v2(db);
        QFile::remove(path);
        const int number = (wrc & 0xff) == SQLITE_CANTOPEN ? jeterr::NotUpdatable : e.number();
        throw RuntimeError(number, QStringLiteral("データベース '%1' を作成できません。(%2)").arg(path, e.description()),
                           e.details());
    }
    sqlite3_close_v2(db);
    const std::shared_ptr<FileConnection> c = OpenFile(path, false);
    if (flushedByCaller)
        c->exec(QStringLiteral("PRAGMA synchronous = OFF"));
    return c;
}

FileConnection::~FileConnection()
{
    if (db_)
        sqlite3_close_v2(db_);
}

void FileConnection::exec(const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        failSqlite(db_, rc, sql);
}

} // namespace vb::dbcore
