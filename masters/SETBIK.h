#pragma once
// The remark master, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class SETBIK : public PlaceholderForm {
public:
    SETBIK();
};
