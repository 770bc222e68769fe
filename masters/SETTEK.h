#pragma once
// The item master, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class SETTEK : public PlaceholderForm {
public:
    SETTEK();
};
