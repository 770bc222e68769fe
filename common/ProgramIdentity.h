#pragma once
// The program's identity, which main (and every test program's main) gives
// the platform first thing.
#include "platform/base/ProgramIdentity.h"

inline vb::ProgramIdentity QuarvelIdentity()
{
    return {QStringLiteral("QUARVEL"), QStringLiteral("QUARVEL_DRIVE"), QStringLiteral("\\QTX\\QUARVEL"),
            QStringLiteral("\\QTX\\PDF"), QStringLiteral("quarvel")};
}
