#include "backup/FrmBackUp.h"

FrmBackUp::FrmBackUp()
    : PlaceholderForm(QStringLiteral("FrmBackUp"), QStringLiteral("バックアップ"))
{
}
