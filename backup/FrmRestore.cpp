#include "backup/FrmRestore.h"

FrmRestore::FrmRestore()
    : PlaceholderForm(QStringLiteral("FrmRestore"), QStringLiteral("リストア"))
{
}
