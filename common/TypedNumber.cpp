#include "common/TypedNumber.h"

#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"

double TypedNumber(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (const RuntimeError& e) {
        if (e.number() != rterr::Overflow)
            throw;
        return 0;
    }
}
