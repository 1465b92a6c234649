/*
 * Compares two sets of raw decoder parameters, floats within a tolerance and the other fields
 * exactly.
 */
#include <PictureParams/RawDecoderParameters.h>

namespace Zelbor {
namespace Proc {
namespace RAW {

namespace {

// The tolerance is absolute and inclusive: 1.0 matches 1.000005 but not 1.0001. A NaN on either
// side gives false.
bool IsNearFloat(float a, float b)
{
    const float epsilon = 1e-5f;
    return b >= a - epsilon && b <= a + epsilon;
}

}  // namespace

bool RawDecoderParameters::operator==(const RawDecoderParameters& other) const
{
    return IsNearFloat(P5, other.P5) && P2 == other.P2 && IsNearFloat(P3, other.P3) &&
           IsNearFloat(P9, other.P9) && P7 == other.P7 && P10 == other.P10 && P4 == other.P4 &&
           P8 == other.P8 && P6 == other.P6 && P1 == other.P1;
}

}  // namespace RAW
}  // namespace Proc
}  // namespace Zelbor
