#pragma once
// The backup screen, not built yet: its stand-in.
#include "shell/PlaceholderForm.h"

class FrmBackUp : public PlaceholderForm {
public:
    FrmBackUp();
};
