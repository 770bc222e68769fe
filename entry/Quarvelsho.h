#pragma once
// The document entry screen, not built yet: its stand-in.
#include "common/PlaceholderForm.h"

class Quarvelsho : public PlaceholderForm {
public:
    Quarvelsho();
};
