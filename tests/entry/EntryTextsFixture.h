#pragma once
// The entry screen of a new estimate with a few remarks in the remark
// master, and the remark pick list answered as a user answers it.
#include "masters/inpBikou.h"
#include "tests/entry/EntryLinesFixture.h"

class EntryTextsTest : public EntryLinesTest {
protected:
    void SetUp() override
    {
        EntryLinesTest::SetUp();
        AddRemark(7, QStringLiteral("工期は別途協議とします。"));
        AddRemark(8, QStringLiteral("有効期限内にご発注ください。"));
    }

    // Fills slot `number` of 備考テーブル.
    static void AddRemark(long number, const QString& text)
    {
        DbConnection.Execute(
            QStringLiteral("UPDATE 備考テーブル SET 備考内容 = %1 WHERE Ｎｏ = %2").arg(SqlText(text)).arg(number));
    }

    // The remark pick list while it is shown, else null.
    static inpBikou* RemarkList()
    {
        const QPointer<inpBikou> list = vb::Forms::Find<inpBikou>();
        return list && list->Visible() ? list.data() : nullptr;
    }
    // Chooses remark `number` in the shown list (code box, Enter, 選択).
    static void ChooseRemark(long number)
    {
        inpBikou* list = RemarkList();
        ASSERT_NE(list, nullptr);
        QLineEdit* box = Control<QLineEdit>(*list, "txtBIKOUcd");
        vb::Form::SetFocus(box);
        vb::ProcessPending();
        box->clear();
        Type(box, QString::number(number));
        Press(*list, Qt::Key_Return);
        Press(*list, Qt::Key_F1);
    }
    // Leaves the shown list with a key: Esc (戻る) or F12 (備考入力終了・印刷へ).
    static void LeaveRemarkList(Qt::Key key)
    {
        inpBikou* list = RemarkList();
        ASSERT_NE(list, nullptr);
        Press(*list, key);
    }
    // Puts the focus on a cell as a click would, leaving any list shown.
    static void Reach(QWidget* cell)
    {
        vb::Form::SetFocus(cell);
        vb::ProcessPending();
    }
    // A text of n full-width characters.
    static QString Wide(int n) { return QString(n, QChar(u'あ')); }
};
