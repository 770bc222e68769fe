#pragma once
// The document entry screen, not built yet: its stand-in.
#include "shell/PlaceholderForm.h"

class Quarvelsho : public PlaceholderForm {
public:
    Quarvelsho();
};
