#include "masters/SETKYK.h"

SETKYK::SETKYK()
    : PlaceholderForm(QStringLiteral("SETKYK"), QStringLiteral("得意先登録"))
{
}
