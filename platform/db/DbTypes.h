#pragma once
// Constants shared by the ADO, DAO and JRO objects: field types, attribute
// flags, options and the Jet error numbers that the database layer raises.
namespace vb {

// DataTypeEnum (DAO): what Field.Type reports.
constexpr int dbBoolean = 1;
constexpr int dbByte = 2;
constexpr int dbInteger = 3;
constexpr int dbLong = 4;
constexpr int dbCurrency = 5;
constexpr int dbSingle = 6;
constexpr int dbDouble = 7;
constexpr int dbDate = 8;
constexpr int dbText = 10;
constexpr int dbMemo = 12;

// TableDefAttributeEnum
constexpr long dbSystemObject = static_cast<long>(0x80000002u);
constexpr long dbHiddenObject = 0x1;
constexpr long dbAttachedTable = 0x40000000;

// RecordsetTypeEnum
constexpr int dbOpenTable = 1;
constexpr int dbOpenDynaset = 2;
constexpr int dbOpenSnapshot = 4;
constexpr int dbOpenForwardOnly = 8;

// RecordsetOptionEnum / Execute options
constexpr int dbFailOnError = 128;
constexpr int dbReadOnly = 4;

// UpdateTypeEnum
constexpr int dbUpdateRegular = 1;

// EditModeEnum
constexpr int dbEditNone = 0;
constexpr int dbEditInProgress = 1;
constexpr int dbEditAdd = 2;

// SetOption numbers
constexpr int dbMaxLocksPerFile = 62;

// Jet error numbers raised by the database layer (RuntimeError::number()).
namespace jeterr {
constexpr int NoCurrentRecord = 3021;      // no current record
constexpr int RecordDeleted = 3167;        // the record is deleted (or no longer the one read)
constexpr int DuplicateKey = 3022;         // duplicate value in index or primary key
constexpr int FileNotFound = 3024;         // could not find the file
constexpr int TableExists = 3010;          // table already exists
constexpr int NotUpdatable = 3027;         // database or object is read-only
constexpr int FileInUse = 3045;            // file already in use
constexpr int NoPermission = 3051;         // the file cannot be opened (no permission)
constexpr int DatabaseExists = 3204;       // the target database already exists
constexpr int DamagedFile = 3049;          // database damaged
constexpr int FieldExists = 3191;          // field defined more than once
constexpr int TooFewParameters = 3061;     // unknown name in a statement
constexpr int SyntaxError = 3075;          // syntax error in a statement
constexpr int NoSuchTable = 3078;          // table or query not found
constexpr int NullInKey = 3058;            // index or primary key cannot contain Null
constexpr int NoEditInProgress = 3020;     // Update without Edit or AddNew
constexpr int ItemNotFound = 3265;         // item not found in this collection
constexpr int ObjectClosed = 3420;         // object invalid or no longer set
constexpr int UnrecognisedFormat = 3343;   // unrecognised database format
constexpr int OperationNotSupported = 3251;
constexpr int InvalidArgument = 3001;
constexpr int TypeMismatch = 3464;         // data type mismatch in criteria
constexpr int AlreadyOpen = 3705;          // ADO: operation not allowed when open
constexpr int NotOpen = 3704;              // ADO: operation not allowed when closed
constexpr int NoTransaction = 3034;        // commit or rollback without BeginTrans
constexpr int DiskFull = 3026;             // not enough space on disk
constexpr int DiskError = 3043;            // disk or network error
// This layer's own numbers, which Jet does not use:
constexpr int FileReplaced = 3990;         // another file took the open file's name
constexpr int FolderNotWritable = 3991;    // the file's folder takes no new file (its journal)
} // namespace jeterr

} // namespace vb
