#pragma once
// The screens' Japanese fonts and the characters they can show: "ＭＳ 明朝"
// and the other names the forms are laid out with are shown in the IPA
// fonts and the faces that draw what those lack, the faces the printed
// pages use; a character none of them draws is refused where it is typed.
#include <QString>

void SubstituteJapaneseFonts();
// Every text box of the program refuses a typed, pasted or composed text
// with a character that cannot be shown and printed, naming it.
void RefuseUndrawableText();
// The message that refuses `character`.
QString UndrawableTextMessage(const QString& character);
