#include "search/DataSelect.h"

DataSelect::DataSelect()
    : PlaceholderForm(QStringLiteral("DataSelect"), QStringLiteral("%1検索"))
{
}
