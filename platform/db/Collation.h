#pragma once
// The two text orders of the database: the Japanese order of ORDER BY, and
// the comparison of text columns (=, <, IN, joins and their indexes).
//
// Internal to the database layer.

struct sqlite3;

namespace vb::dbcore {

// The collation a text sort key is given ("ORDER BY x COLLATE JAPANESE"):
// ICU's Japanese order at its second level, so letter case, width and
// hiragana against katakana make no difference (the next key decides), while
// voiced marks and different letters do; Latin, then kana, then kanji in JIS
// order.
inline constexpr const char kJapaneseOrder[] = "JAPANESE";

// The comparison of text columns, registered under NOCASE: the name every
// text column of the files already declares. It ignores letter case (of
// full-width letters as of ASCII ones) and keeps width and kana type apart,
// as Like does; texts that differ otherwise are in code point order.
int CompareTextIgnoringCase(const char* a, int aBytes, const char* b, int bBytes);

// Registers both collations on a connection (one collator per connection).
void RegisterCollations(sqlite3* db);

// Rebuilds, once per file, the indexes of a writable file that were built
// with SQLite's own NOCASE (ASCII case only), so that they agree with the
// comparison above; the file is then stamped. Does nothing on a file
// stamped already or carrying another application's id, and leaves a file as
// it was when it cannot be rebuilt (read-only, locked, or rows the wider
// comparison finds to be duplicates in a unique index).
void KeepTextIndexesInOrder(sqlite3* db);

// The file's stamp for indexes in the order above (its application id).
inline constexpr int kTextIndexStamp = 0x51564331;  // "QVC1"

} // namespace vb::dbcore
