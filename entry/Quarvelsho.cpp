#include "entry/Quarvelsho.h"

Quarvelsho::Quarvelsho()
    : PlaceholderForm(QStringLiteral("Quarvelsho"), QStringLiteral("%1作成プログラム"))
{
}
