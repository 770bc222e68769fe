#pragma once
// The backup screen, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class FrmBackUp : public PlaceholderForm {
public:
    FrmBackUp();
};
