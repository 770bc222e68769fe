/*
 * A form with two centred labels that shows its own name and the current DocKind. Each activation
 * rewrites caption and label from DocKind, so DocKind must be set before the form is shown.
 */
#include "common/PlaceholderForm.h"

#include "common/Module1.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderForm::PlaceholderForm(const QString& name, const QString& caption)
    : caption_(caption)
{
    setObjectName(name);
    resize(480, 200);
    auto* layout = new QVBoxLayout(this);
    kindLabel_ = new QLabel(this);
    kindLabel_->setObjectName(QStringLiteral("lblKind"));
    kindLabel_->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(QStringLiteral("この画面は準備中です。（Esc で戻ります）"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(kindLabel_);
    layout->addWidget(hint);
    KeyPreview(true);
}

void PlaceholderForm::Form_Activate()
{
    LastFormName = Name();
    // The replacement works on a copy, so caption_ keeps its "%1" for the next activation.
    Caption(QString(caption_).replace(QStringLiteral("%1"), DocKind));
    kindLabel_->setText(Name() + QStringLiteral("　") + DocKind);
}

void PlaceholderForm::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vb::vbKeyEscape) {
        // Zeroing the code uses up the key press.
        KeyCode = 0;
        Hide();
    }
}
