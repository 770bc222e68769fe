#include "common/SettingsFiles.h"

#include <QRegularExpression>

#include "common/TypedNumber.h"
#include "platform/base/Paths.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/ini/Profile.h"

QString IniBuffer;
long IniBufferSize = 0;
long IniLength = 0;

QString TaxRateFile()
{
    return paths::AppPath() + QStringLiteral("\\ZEIRITU.ini");
}

QString ReadOwnCompany(const QString& key, long size)
{
    return vb::GetPrivateProfileString(OwnCompanySection, key, QString(), size, OwnCompanyFile);
}

bool WriteOwnCompany(const QString& key, const QString& value)
{
    return vb::WritePrivateProfileString(OwnCompanySection, key, value, OwnCompanyFile);
}

QString ReadBank(const QString& key, long size)
{
    return vb::GetPrivateProfileString(BankSection, key, QString(), size, OwnCompanyFile);
}

bool WriteBank(const QString& key, const QString& value)
{
    return vb::WritePrivateProfileString(BankSection, key, value, OwnCompanyFile);
}

QString ReadTaxRateText()
{
    IniBufferSize = IniBufferLength;
    IniLength = vb::GetPrivateProfileString(TaxRateSection, TaxRateKey, DefaultTaxRate, IniBuffer,
                                            IniBufferSize, TaxRateFile());
    return IniBuffer.left(IniLength);
}

bool WriteTaxRate(const QString& text)
{
    return vb::WritePrivateProfileString(TaxRateSection, TaxRateKey, text, TaxRateFile());
}

bool BeginsWithNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[ \\t\\r\\n]*([+-][ \\t\\r\\n]*)?(\\d|\\.\\d)"));
    return number.match(text).hasMatch();
}

QString StartingTaxRate(std::optional<QString>* refused)
{
    const QString stored = ReadTaxRateText();
    QString rate = BeginsWithNumber(stored) && TaxRateInRange(stored) ? FormatTaxRate(stored) : QString();
    if (rate.isEmpty()) {
        if (refused)
            *refused = stored;
        rate = DefaultTaxRate;
    }
    if (stored != rate || !fileops::Exists(TaxRateFile()))
        WriteTaxRate(rate);
    return rate;
}

bool TaxRateInRange(const QString& text)
{
    double rate = 0;
    try {
        rate = vb::Val(text);
    } catch (const RuntimeError&) {
        return false; // beyond the range of a number ("1e400")
    }
    return rate >= 0 && rate <= HighestTaxRate;
}

QString LeftTaxRate(const QString& typed)
{
    if (!(TypedNumber(typed) > 0))
        return QString();
    return FormatTaxRate(typed);
}

bool KeepTypedTaxRate(const QString& rate)
{
    if (!TaxRateInRange(rate) || TypedNumber(ReadTaxRateText()) == TypedNumber(rate))
        return false;
    return WriteTaxRate(rate);
}

QString FormatTaxRate(const QString& text)
{
    double rate = 0;
    try {
        rate = vb::Val(text);
    } catch (const RuntimeError&) {
        return QString(); // overflow
    }
    const QString formatted = vb::Format(rate, QStringLiteral("##0.00"));
    return formatted.size() < IniBufferLength ? formatted : QString();
}
