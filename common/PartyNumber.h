#pragma once
// Customer and job numbers typed into a document's header: what the typed
// text asks for against the customer or job cache, and the widths the names
// may take.
#include <QString>

#include <vector>

// The number that stands for a customer or job not in the master, whose name
// is typed.
constexpr long FreePartyNumber = 999;
// The widths of the names in columns (a full-width character takes two).
constexpr int CustomerNameWidth = 40;
constexpr int JobNameWidth = 80;

// What a number box's text asks for:
// - Blank: nothing but blanks; the pick list opens.
// - Invalid: no number as a whole ("abc", "5x").
// - Free: the value 999, a free entry.
// - Found: the value is the code of cache entry `index`; 0 finds entry 0,
//   the empty one, and keeps the focus in the box (`moveOn` false).
// - Unknown: a number that no cache entry holds.
struct PartyNumberEntry {
    enum Kind { Blank, Invalid, Free, Found, Unknown };
    Kind kind = Blank;
    double value = 0;
    int index = -1;
    // Found with a value above 0: the box shows it as "000" and the entry
    // moves on to the next box.
    bool moveOn = false;
};

// Reads a number box's text against the codes of a cache (entries 0 to
// `count`, entry 0 holding code 0). The first entry with the value wins.
PartyNumberEntry ReadPartyNumber(const QString& text, const std::vector<long>& codes, long count);

// True when a name is wider than `width` columns and is refused on Enter.
bool NameTooWide(const QString& name, int width);
// The message for a name too wide: what is too long, and the limit in
// full-width characters ("全角で２０文字以内にして下さい。").
QString NameTooWideMessage(const QString& what, int width);
