#pragma once
// The document search screen, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class DataSelect : public PlaceholderForm {
public:
    DataSelect();
};
