#pragma once
// The runtime's conversion, date and text functions, as they behave under
// the Japanese regional settings (short date yyyy/mm/dd, code page 932).
#include "platform/base/Variant.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace vb {

// --- Clock -----------------------------------------------------------------
// Replaces the clock that Now/Date/Time/Timer read; an empty function restores
// the system clock.
void SetClock(std::function<QDateTime()> clock);
Variant Now();      // the current date and time (a Date)
Variant Date();     // today, without a time (a Date)
Variant Time();     // the current time of day, without a date (a Date)
double Timer();     // seconds since midnight, with fractions

// --- Format ----------------------------------------------------------------
// Format(expression, format). Dates: yyyy yy m mm mmm mmmm d dd h hh n nn s ss
// g gg ggg e ee aaa aaaa ddd dddd AM/PM am/pm A/P, "quoted" and \literals, and
// the named formats ("General Date", "Short Date", "Long Date", "Short Time",
// "Long Time", "General Number", "Currency", "Fixed", "Standard", "Percent").
// Numbers: 0 # , . % literals, sections separated by ";". Half is rounded away
// from zero on the 15-digit decimal form. A text that reads as a number or a
// date is formatted as one; Null and Empty give "". An empty format gives CStr.
QString Format(const Variant& expression, const QString& format = QString());

// --- Dates -----------------------------------------------------------------
// True when the value is a date or a text that reads as one (y/m/d order,
// separators / - . or 年月日, optional era letter/name, optional time).
bool IsDate(const Variant& expression);
// The date a value stands for; a text that is no date raises error 13.
// A one- or two-digit year 00-29 is 20xx, 30-99 is 19xx.
Variant CDate(const Variant& expression);
// Adds a number of intervals ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n",
// "s") to a date; a day past the end of the month gives its last day.
Variant DateAdd(const QString& interval, double number, const Variant& date);
// The number of interval boundaries between two dates (date2 - date1).
long long DateDiff(const QString& interval, const Variant& date1, const Variant& date2);
// The date of a year, month and day; months and days overflow into the next.
Variant DateSerial(int year, int month, int day);
// The time of an hour, minute and second.
Variant TimeSerial(int hour, int minute, int second);
int Year(const Variant& date);
int Month(const Variant& date);
int Day(const Variant& date);
int Hour(const Variant& date);
int Minute(const Variant& date);
int Second(const Variant& date);
// Day of the week, 1 = Sunday .. 7 = Saturday.
int Weekday(const Variant& date);

// --- Numbers ---------------------------------------------------------------
// The number at the start of a text: blanks (space, tab, line feed) skipped
// anywhere, "&H"/"&O" prefixes, a decimal point and exponent; a comma or any
// other character ends it; 0 when there is none.
double Val(const QString& text);
// The same number read into Currency exactly, never through a double
// (half to even at the fourth decimal); beyond Currency's range, or a "&H"
// number past 32 bits, raises error 6.
Currency ValCurrency(const QString& text);
// True when the value is a number or a text that reads as one (blanks around,
// a sign before or after it, thousands commas, decimal point, exponent, "&H",
// full-width digits); Empty is numeric, Null is not.
bool IsNumeric(const Variant& expression);
// Whole numbers, half to even; out of range raises error 6, not a number 13,
// Null 94.
int CLng(const Variant& expression);
int CInt(const Variant& expression);     // -32768..32767
double CDbl(const Variant& expression);  // error 13 for a text that is no number
// A text is read into Currency exactly, never through a double; beyond its
// range raises error 6.
Currency CCur(const Variant& expression);
QString CStr(const Variant& expression); // error 94 for Null
bool CBool(const Variant& expression);
// Number to text with a leading blank for positive values, as Str does.
QString Str(const Variant& expression);
// Integer part toward minus infinity, and toward zero.
double Int(double number);
double Fix(double number);
// Round to the given decimals, half to even.
double Round(double number, int decimals = 0);

// --- Text ------------------------------------------------------------------
// Trims half-width blanks (U+0020) only; full-width blanks stay.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
// Left, Right, Mid, Len and InStr count characters: a character outside the
// Basic Multilingual Plane (two UTF-16 units) is one, and is never cut in two.
QString Left(const QString& text, int length);   // error 5 for a negative length
QString Right(const QString& text, int length);
// Mid from a 1-based start; length < 0 means to the end.
QString Mid(const QString& text, int start, int length = -1);
int Len(const QString& text);
// Bytes of the text in code page 932 (a double-byte character counts 2).
int LenB(const QString& text);
// 1-based position of `find` in `text` from `start`, 0 when not found;
// compareText = true compares without regard to case (and width).
int InStr(int start, const QString& text, const QString& find, bool compareText = false);
int InStr(const QString& text, const QString& find);
QString UCase(const QString& text);
QString LCase(const QString& text);
QString Replace(const QString& text, const QString& find, const QString& with);
QString Space(int count);
QString String(int count, QChar character);
// Code-page-932 code of the first character, as a signed 16-bit number
// (a double-byte character gives lead*256+trail-65536); error 5 for "".
int Asc(const QString& text);
// The character of a code-page-932 code (0..255, or a double-byte code,
// also given as its negative 16-bit form); error 5 outside.
QString Chr(int code);
// Unicode code of the first character; error 5 for "".
int AscW(const QString& text);
QString ChrW(int code);

// The Like operator (Option Compare Binary): ? one character, * any run,
// # one digit, [list] / [!list] with ranges a-z.
bool Like(const QString& text, const QString& pattern);

} // namespace vb
