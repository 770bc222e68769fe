#include "masters/SETBIK.h"

SETBIK::SETBIK()
    : PlaceholderForm(QStringLiteral("SETBIK"), QStringLiteral("備考登録"))
{
}
