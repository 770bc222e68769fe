#pragma once
// The own-company and bank file "\QTX\DATA\TAVIK.INI" (shared with a sibling
// program: only the sections 自社名 and 取引銀行 are touched, one key at a
// time) and the tax-rate file "ZEIRITU.ini" in the program's own folder.
//
// Reads never fail: a missing or unreadable file gives the defaults (empty
// texts, "10.00", the rate since 2019-10-01). A write that cannot be done leaves the file as it was and
// returns false.
#include <QString>

#include <optional>

// The INI read buffer of the tax-rate reads (module Module1): the value read,
// the size passed to the read and the length the read returned.
extern QString IniBuffer;
extern long IniBufferSize;
extern long IniLength;
// The fixed length of IniBuffer.
constexpr long IniBufferLength = 255;

inline const QString OwnCompanyFile = QStringLiteral("\\QTX\\DATA\\TAVIK.INI");
inline const QString OwnCompanySection = QStringLiteral("自社名");
inline const QString BankSection = QStringLiteral("取引銀行");
inline const QString TaxRateSection = QStringLiteral("消費税");
inline const QString TaxRateKey = QStringLiteral("税率");
inline const QString DefaultTaxRate = QStringLiteral("10.00");

// App.Path & "\ZEIRITU.ini".
QString TaxRateFile();

// One value of section 自社名 (default empty), cut to size - 1 bytes.
QString ReadOwnCompany(const QString& key, long size);
bool WriteOwnCompany(const QString& key, const QString& value);

// One value of section 取引銀行 (default empty), cut to size - 1 bytes.
QString ReadBank(const QString& key, long size);
bool WriteBank(const QString& key, const QString& value);

// The stored tax-rate text (default "10.00"), read through IniBuffer:
// sets IniBufferSize and IniLength and returns the first IniLength
// characters of IniBuffer.
QString ReadTaxRateText();
// Stores the text as the tax rate, as given.
bool WriteTaxRate(const QString& text);
// The rate a text stands for (TypedTaxRate) in the stored pattern "##0.00",
// so "8" gives "8.00", "１０．５" "10.50" and "" "0.00"; an empty text when
// the text holds no rate ("abc", "0,5", "-1", "101").
QString FormatTaxRate(const QString& text);
// The installation's rate as a screen starts a document with it: the rate of
// the rate file in the stored pattern ("8" gives "8.00"). A file that is
// missing or holds the rate in another form is written with it; one already
// in order is left untouched. A file whose value holds no rate (blank, "abc",
// beyond 0 to 100) gives the default rate instead, which the file then holds;
// *refused, when given, then receives the text that was read (else it is
// left empty).
QString StartingTaxRate(std::optional<QString>* refused = nullptr);
// Whether a text holds a rate a rate box takes, one within 0 to 100 percent
// as TypedTaxRate reads it. A rate beyond them is refused where it is typed
// and never becomes the installation's rate, nor is one read back from the
// rate file.
bool TaxRateInRange(const QString& text);
// The rate in a rate box as the user leaves it, in the stored pattern; "" when
// the box holds no rate, and is to stay as it is.
QString LeftTaxRate(const QString& typed);
// Makes a rate the user typed the installation's rate, the one new documents
// start with: the file is written only when it holds another rate, and never
// with a rate of 0 or one beyond 0 to 100. True when it was written.
bool KeepTypedTaxRate(const QString& rate);
