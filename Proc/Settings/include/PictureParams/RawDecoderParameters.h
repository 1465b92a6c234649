#pragma once

#include <PictureParams/PictureParamsExport.h>

namespace Zelbor {
namespace Proc {
namespace RAW {

// The decoding parameters of a raw picture, ten 32-bit values whose meaning is the decoder's.
struct PICTUREPARAMS_EXPORT RawDecoderParameters
{
    int P1 = 1;
    int P2 = 6500;
    float P3 = 1.0f;
    int P4 = 1;
    float P5 = 1.0f;
    int P6 = 0;
    int P7 = 0;
    int P8 = 0;
    float P9 = 1.0f;
    int P10 = 1;

    // The floats within 1e-5, the ints exact.
    bool operator==(const RawDecoderParameters& other) const;
    bool operator!=(const RawDecoderParameters& other) const { return !(*this == other); }
};

}  // namespace RAW
}  // namespace Proc
}  // namespace Zelbor
