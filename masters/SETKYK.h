#pragma once
// The customer master, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class SETKYK : public PlaceholderForm {
public:
    SETKYK();
};
