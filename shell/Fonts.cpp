#include "shell/Fonts.h"

#include <QFont>

#include "platform/forms/Controls.h"
#include "platform/printer/Printer.h"

void SubstituteJapaneseFonts()
{
    for (const QString name : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐ明朝"),
                               QStringLiteral("ＭＳ Ｐゴシック")}) {
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, printers::FontFamilies(name));
    }
}

QString UndrawableTextMessage(const QString& character)
{
    const char32_t code = QStringView(character).toUcs4().value(0);
    return QStringLiteral("「%1」（U+%2）は表示も印刷もできない文字のため、入力できません。")
        .arg(character, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

void RefuseUndrawableText()
{
    vb::SetTypedTextCheck([](const QString& typed) {
        const QString character = printers::UndrawableCharacter(typed);
        return character.isEmpty() ? QString() : UndrawableTextMessage(character);
    });
}
