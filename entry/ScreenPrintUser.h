#pragma once
// How a print started from a screen reaches the user: the forms layer's
// message box (an OK-only box with the print's icon, answered by the
// MsgBoxScript in tests) and its DoEvents. Every screen that prints, or that
// changes the current printer through print/PrinterSetting.h, hands this in.
#include "print/PrintUser.h"

PrintUser ScreenPrintUser();
