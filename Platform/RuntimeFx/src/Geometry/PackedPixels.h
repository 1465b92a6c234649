#pragma once

#include <RuntimeFx/RuntimeFxExport.h>

#include <MediaCore/Settings/Color.h>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Where the components of one pixel of a packed RGB or grey format lie.
struct PackedLayout
{
    int bytes = 0;  // bytes of a pixel: 1, 3 or 4
    int r = 0;      // byte of red, green and blue (all 0 for grey)
    int g = 0;
    int b = 0;
    int a = -1;       // byte of alpha, -1 without
    int filler = -1;  // unused byte, written 255; -1 without
    bool gray = false;
    int format = -1;  // the pixel format
};

// The layout of a packed RGB format (RGB24, BGR24, the 32-bit ones) or of GRAY8; false for others.
// Exported for the operations plug-in.
RUNTIMEFX_EXPORT bool FindPackedLayout(int format, PackedLayout& layout);

// Converts width x height pixels between two packed layouts, rows of the strides given. Alpha the
// target cannot carry is laid over pad; a target alpha without source alpha is 255. Grey targets get
// the BT.601 luma, grey sources spread to red, green and blue. Large images are split between threads.
// Where nothing has to be laid over the pad colour (no alpha dropped, or only opaque pixels in a band of
// rows), byte reordering that OpenCV's colour conversion knows is left to it.
void ConvertPackedPixels(const std::uint8_t* source, std::size_t sourceStride, const PackedLayout& from,
                         std::uint8_t* target, std::size_t targetStride, const PackedLayout& to, int width,
                         int height, const Proc::Color& pad);

// One row of ConvertPackedPixels.
void ConvertPackedRow(const std::uint8_t* source, const PackedLayout& from, std::uint8_t* target,
                      const PackedLayout& to, int width, const Proc::Color& pad);

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
