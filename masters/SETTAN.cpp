#include "masters/SETTAN.h"

SETTAN::SETTAN()
    : PlaceholderForm(QStringLiteral("SETTAN"), QStringLiteral("単位登録"))
{
}
