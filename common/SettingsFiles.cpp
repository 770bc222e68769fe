/*
 * Reads and writes single keys of two INI files, one for company and bank texts, one for the tax
 * rate. Rate texts are judged and formatted through TypedTaxRate, so reading, checking and storing
 * agree on what a rate is. StartingTaxRate also repairs the rate file as it reads.
 */
#include "common/SettingsFiles.h"

#include "common/TaxRule.h"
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

QString StartingTaxRate(std::optional<QString>* refused)
{
    const QString stored = ReadTaxRateText();
    // A blank value is no rate kept, whatever a blank box stands for.
    QString rate = stored.trimmed().isEmpty() ? QString() : FormatTaxRate(stored);
    if (rate.isEmpty()) {
        // A missing file does not come here: its read gives "10.00", which is a rate.
        if (refused)
            *refused = stored;
        rate = DefaultTaxRate;
    }
    // The texts are compared, not the values, so a stored "8" is rewritten as "8.00". The
    // existence test is needed because a missing file reads as the default and would look in
    // order.
    if (stored != rate || !fileops::Exists(TaxRateFile()))
        WriteTaxRate(rate);
    return rate;
}

bool TaxRateInRange(const QString& text)
{
    return TypedTaxRate(text).has_value();
}

QString LeftTaxRate(const QString& typed)
{
    return FormatTaxRate(typed);
}

bool KeepTypedTaxRate(const QString& rate)
{
    const std::optional<double> typed = TypedTaxRate(rate);
    // Here the values are compared: a typed "8" against a stored "8.00" writes nothing. A stored
    // text without a rate gives nullopt, which differs from any typed rate, so the file is then
    // written.
    if (!typed || !(*typed > 0) || TypedTaxRate(ReadTaxRateText()) == typed)
        return false;
    return WriteTaxRate(rate);
}

QString FormatTaxRate(const QString& text)
{
    const std::optional<double> rate = TypedTaxRate(text);
    return rate ? vb::Format(*rate, QStringLiteral("##0.00")) : QString();
}
