#include "masters/UnitList.h"

#include <QComboBox>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "platform/forms/Controls.h"

using namespace vb;

QString RightAlignUnit(const QString& unit)
{
    constexpr int Width = 4;
    if (unit.size() >= Width)
        return unit;
    return QString(Width - unit.size(), QLatin1Char(' ')) + unit;
}

void FillUnitList(QComboBox* combo)
{
    const QString shown = Text(combo);
    Clear(combo);
    DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT 単位 FROM 単位テーブル ORDER BY Ｎｏ"), dbOpenSnapshot);
    if (!rs.Eof())
        AddItem(combo, QStringLiteral("　　　　"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString unit = NzText(rs(QStringLiteral("単位")));
        if (!unit.isEmpty())
            AddItem(combo, RightAlignUnit(unit));
    }
    rs.Close();
    Text(combo, RightAlignUnit(shown));
}
