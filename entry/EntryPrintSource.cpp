/*
 * Binds the print source to the entry form by giving the base class four small readers for the
 * honorific, both era letters and the tax class.
 */
#include "entry/EntryPrintSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "entry/Quarvelsho.h"
#include "platform/forms/Controls.h"
#include "ui_Quarvelsho.h"

using namespace vb;

// The readers keep a reference to the form and look at its controls when called, so the form must
// outlive this object.
EntryPrintSource::EntryPrintSource(Quarvelsho& form)
    : ScreenPrintSource(ControlsOf(form), ScreenStyle(),
                        {
                            // The screen has the one option 御中; without it the addressee is 様.
                            .sama = [&form] { return !Value(form.ui.OptOnchuSama); },
                            .issueEraLetter = [&form] { return Text(form.ui.CmbGenS); },
                            .validEraLetter = [&form] { return Text(form.ui.CmbGenE); },
                            .taxClass = [&form] { return ListIndex(form.ui.cmbTax); },
                        })
{
}
