/*
 * Turns typed text into a double and doubles into whole numbers held within the 32-bit range.
 */
#include "common/TypedNumber.h"

#include <cmath>

#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"

double TypedNumber(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (const RuntimeError& e) {
        // Overflow alone becomes 0; other errors go on to the caller.
        if (e.number() != rterr::Overflow)
            throw;
        return 0;
    }
}

long WholeNumber(double value, Rounding rounding)
{
    constexpr double Largest = 2147483647.0;
    if (rounding == Rounding::DropFraction) {
        if (std::isnan(value))
            return 0;
        // The limits come before the cast because casting a double beyond the target's range is
        // undefined. Infinities end at the limits here, but give 0 in the rounding branch below.
        if (value >= Largest)
            return static_cast<long>(Largest);
        if (value <= -Largest)
            return -static_cast<long>(Largest);
        return static_cast<long>(value);
    }
    if (!std::isfinite(value))
        return 0;
    if (value >= Largest)
        return static_cast<long>(Largest);
    if (value <= -Largest - 1)
        return static_cast<long>(-Largest - 1);
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return static_cast<long>(std::nearbyint(value));
}

long WholeNumber(const QString& text, Rounding rounding)
{
    return WholeNumber(TypedNumber(text), rounding);
}
