#pragma once
// The stand-in of a screen that is not built yet: a small form of the
// screen's name that says so and hides on Esc, so every button of the menu
// leads somewhere. Each stand-in lies in the folder of the screen it stands
// for (entry/Quarvelsho.h, masters/SETKYK.h, ...), where the real screen
// takes its place under the same name.
#include "platform/forms/Form.h"

class QLabel;

class PlaceholderForm : public vb::Form {
    Q_OBJECT
public:
    // caption: the form's caption; "%1" in it stands for the kind in DocKind.
    PlaceholderForm(const QString& name, const QString& caption);

protected:
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    QString caption_;
    QLabel* kindLabel_;
};
