#include "masters/SETKoji.h"

SETKoji::SETKoji()
    : PlaceholderForm(QStringLiteral("SETKoji"), QStringLiteral("件名登録"))
{
}
