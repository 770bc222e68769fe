#include "masters/UnitList.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fiber.h"
#include "platform/forms/MsgBox.h"

using namespace vb;

void ShowUnitTooLong()
{
    MsgBox(QStringLiteral("単位は全角３文字（半角６文字）以内で入力して下さい。"), vbExclamation + vbOKOnly);
}

void RefuseLongUnits(QLineEdit* box)
{
    // The box's text as the last change left it: an edit's textEdited comes
    // before its textChanged, so it is still the text before the edit. (The
    // textChanged of an edit refused comes after the text is put back, with
    // the refused text: the box's own text is what counts.)
    auto shown = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, shown] { *shown = box->text(); });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, shown](const QString& text) {
        if (UnitFits(text) || TextByteWidth(Trim(text)) <= TextByteWidth(Trim(*shown)))
            return;
        box->setText(*shown);
        fiber::Run(ShowUnitTooLong);
    });
}

void FillUnitList(QComboBox* combo)
{
    const QString shown = Text(combo);
    Clear(combo);
    QStringList units;
    DaoDb.EachRow(QStringLiteral("SELECT 単位 FROM 単位テーブル ORDER BY Ｎｏ"), [&units](const std::vector<Variant>& row) {
        if (units.isEmpty())
            units.append(QStringLiteral("　　　　"));
        const QString unit = NzText(row[0]);
        if (!unit.isEmpty())
            units.append(RightAlignUnit(unit));
    });
    AddItems(combo, units);
    Text(combo, RightAlignUnit(shown));
}
