// The Japanese order (ICU) and the case-blind text comparison, as SQLite
// collations, and the one-time rebuild of a file's text indexes.
#include "platform/db/Collation.h"

#include <algorithm>

#include <QByteArray>
#include <QChar>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace vb::dbcore {

namespace {

// A code point beyond Unicode for a byte that starts no UTF-8 sequence, so
// that such bytes stay apart from every letter.
constexpr char32_t kStrayByte = 0x110000;

// Reads one code point at p and moves past it.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kStrayByte + lead;
    }
    if (end - p < extra)
        return kStrayByte + lead;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return kStrayByte + lead;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

char32_t folded(char32_t cp) { return cp < kStrayByte ? QChar::toCaseFolded(cp) : cp; }

int compareIgnoringCase(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return CompareTextIgnoringCase(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

int compareJapanese(void* collator, int aBytes, const void* a, int bBytes, const void* b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(static_cast<const UCollator*>(collator), static_cast<const char*>(a),
                                                aBytes, static_cast<const char*>(b), bBytes, &status);
    if (U_FAILURE(status))  // only for text that is no UTF-8: then by its bytes
        return CompareTextIgnoringCase(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void closeCollator(void* collator) { ucol_close(static_cast<UCollator*>(collator)); }

// The Japanese collator each connection clones (opening one reads ICU's
// tables; a clone shares them).
const UCollator* japaneseTemplate()
{
    static UCollator* const collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("ja", &status);
        if (U_FAILURE(status))
            return static_cast<UCollator*>(nullptr);
        ucol_setStrength(c, UCOL_SECONDARY);
        return c;
    }();
    return collator;
}

int stampOf(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int stamp = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA main.application_id", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        stamp = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return stamp;
}

} // namespace

int CompareTextIgnoringCase(const char* a, int aBytes, const char* b, int bBytes)
{
    auto p = reinterpret_cast<const unsigned char*>(a);
    auto q = reinterpret_cast<const unsigned char*>(b);
    const unsigned char* const pe = p + aBytes;
    const unsigned char* const qe = q + bBytes;
    // The bytes both share are the same letters: the comparison starts at
    // the letter where they part.
    const int common = std::min(aBytes, bBytes);
    int same = 0;
    while (same < common && p[same] == q[same])
        ++same;
    auto inLetter = [&](int at) {
        return (at < aBytes && (p[at] & 0xC0) == 0x80) || (at < bBytes && (q[at] & 0xC0) == 0x80);
    };
    while (same > 0 && inLetter(same))
        --same;
    p += same;
    q += same;
    while (p < pe && q < qe) {
        unsigned x = *p;
        unsigned y = *q;
        if ((x | y) < 0x80) {
            if (x - 'A' < 26u)
                x += 'a' - 'A';
            if (y - 'A' < 26u)
                y += 'a' - 'A';
            if (x != y)
                return x < y ? -1 : 1;
            ++p;
            ++q;
            continue;
        }
        const char32_t cx = folded(nextCodePoint(p, pe));
        const char32_t cy = folded(nextCodePoint(q, qe));
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return (p < pe) - (q < qe);
}

void RegisterCollations(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareIgnoringCase, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    UCollator* japanese = japaneseTemplate() ? ucol_clone(japaneseTemplate(), &status) : nullptr;
    if (japanese && U_SUCCESS(status))
        sqlite3_create_collation_v2(db, kJapaneseOrder, SQLITE_UTF8, japanese, compareJapanese, closeCollator);
    else  // no ICU data: the texts still sort, in the order of the comparison
        sqlite3_create_collation_v2(db, kJapaneseOrder, SQLITE_UTF8, nullptr, compareIgnoringCase, nullptr);
}

void KeepTextIndexesInOrder(sqlite3* db)
{
    if (sqlite3_db_readonly(db, "main") != 0)
        return;
    // A file of another application (an id of its own) is left alone.
    if (stampOf(db) != 0)
        return;
    // All of it or none: a unique index that the wider comparison finds
    // duplicates in keeps its old order, and the file is tried again when
    // next opened.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    const QByteArray stamp = "PRAGMA main.application_id = " + QByteArray::number(kTextIndexStamp);
    const bool done = sqlite3_exec(db, "REINDEX NOCASE", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, stamp.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db, done ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace vb::dbcore
