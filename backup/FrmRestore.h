#pragma once
// The restore screen, not built yet: its stand-in.
#include "shell/PlaceholderForm.h"

class FrmRestore : public PlaceholderForm {
public:
    FrmRestore();
};
