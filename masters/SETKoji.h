#pragma once
// The job master, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class SETKoji : public PlaceholderForm {
public:
    SETKoji();
};
