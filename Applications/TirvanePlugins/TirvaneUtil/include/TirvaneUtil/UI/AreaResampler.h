#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QImage>
#include <QSize>

namespace Zelbor {
namespace Tirvane {

// Resamples a picture by pixel-area averaging: each pixel of the result is the mean of the source area
// it covers, weighted by how much of each source pixel lies inside it. Shrinking does not alias, and
// enlarging by a whole number repeats every source pixel exactly. The rows of the result are split into
// bands that OpenCV's thread pool (the runtime's computing budget) works on in parallel.
class TIRVANEUTIL_EXPORT AreaResampler
{
public:
    // The picture at the given size (each side at least 1). Pictures of 32 bits a pixel are read as
    // they are; others are converted first. The result is Format_RGB32 when every pixel is opaque,
    // otherwise Format_ARGB32_Premultiplied (a non-premultiplied source is averaged as it is, then
    // premultiplied). A null source gives a null picture.
    static QImage Resample(const QImage& source, const QSize& size);
};

}  // namespace Tirvane
}  // namespace Zelbor
