#pragma once
// The unit master, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class SETTAN : public PlaceholderForm {
public:
    SETTAN();
};
