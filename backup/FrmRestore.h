#pragma once
// The restore screen, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class FrmRestore : public PlaceholderForm {
public:
    FrmRestore();
};
