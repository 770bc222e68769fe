#include "masters/SETTEK.h"

SETTEK::SETTEK()
    : PlaceholderForm(QStringLiteral("SETTEK"), QStringLiteral("摘要登録"))
{
}
