/*
 * Joins the shared screen print source to one view form by passing the base class its controls,
 * style and four callbacks.
 */
#include "view/ViewPrintSource.h"

#include <QCheckBox>
#include <QRadioButton>

#include "platform/forms/Controls.h"
#include "ui_DispPrint.h"
#include "view/DispPrint.h"

using namespace vb;

// The callbacks hold the form by reference and read it at each call, not here, so the form must
// outlive any use of them.
ViewPrintSource::ViewPrintSource(DispPrint& form)
    : ScreenPrintSource(ControlsOf(form), ScreenStyle(),
                        {
                            .sama = [&form] { return Value(form.OptOnchuSama(1)); },
                            .issueEraLetter = [&form] { return form.IssueEraLetter(); },
                            .validEraLetter = [&form] { return form.ValidEraLetter(); },
                            .taxClass = [&form] { return form.TaxClassShown(); },
                        })
{
}
