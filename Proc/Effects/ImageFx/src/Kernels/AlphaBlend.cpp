// The public blend operations, each bound to one kernel when the library is built: the vector kernel
// where there is one (x86-64 always has SSE2), the portable one otherwise.

#include <ImageFx/Kernels/AlphaBlend.h>

// Width counts bytes, and one opacity from 0 to 255 serves the whole plane: 0 keeps dst, 255 gives
// src. By the portable formula, 100 under 200 at opacity 128 becomes 38300 / 255, cut to 150.
void BlendPlane(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src, std::int32_t srcStride,
                std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    BlendPlane_SSE2(dst, dstStride, src, srcStride, width, height, opacity);
}

// One alpha byte for each plane byte, scaled by opacity before the mix.
void BlendPlaneAlpha(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                     std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    BlendPlaneAlpha_SSE2(dst, dstStride, src, srcStride, alpha, alphaStride, width, height, opacity);
}

// For planes of interleaved byte pairs: width counts pairs, each pair shares one alpha byte, and a
// row of dst or src holds 2 * width bytes.
void BlendPlaneAlphaNV(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                       std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                       std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    BlendPlaneAlphaNV_SSE2(dst, dstStride, src, srcStride, alpha, alphaStride, width, height, opacity);
}

// Writes a blend of src1 and src2 to dst. Weights are 16-bit numbers on a scale where 255 means
// src2 alone, and weightStride counts bytes, not weights.
void BlendPlaneAlphaAccurate(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src1,
                             std::int32_t src1Stride, const std::uint8_t* src2, std::int32_t src2Stride,
                             const std::uint16_t* weights, std::int32_t weightStride, std::uint32_t width,
                             std::uint32_t height)
{
    BlendPlaneAlphaAccurate_SSE2(dst, dstStride, src1, src1Stride, src2, src2Stride, weights, weightStride,
                                 width, height);
}

// Alpha is byte 3 of each pixel in both pictures. Colours are not premultiplied, and the alpha of
// dst is updated as well.
void BlendRGBA32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src, std::int32_t srcStride,
                 std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    BlendRGBA32_SSE2(dst, dstStride, src, srcStride, width, height, opacity);
}

// As BlendRGBA32, with alpha in byte 0.
void BlendARGB32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src, std::int32_t srcStride,
                 std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    BlendARGB32_SSE2(dst, dstStride, src, srcStride, width, height, opacity);
}

// Byte 3 of dst is left alone. The weight comes from a separate alpha plane, or from opacity alone
// when alphaStride is 0.
void BlendRGB032(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src, std::int32_t srcStride,
                 const std::uint8_t* alpha, std::int32_t alphaStride, std::uint32_t width,
                 std::uint32_t height, std::uint32_t opacity)
{
    BlendRGB032_SSE2(dst, dstStride, src, srcStride, alpha, alphaStride, width, height, opacity);
}

// As BlendRGB032, with byte 0 as the one left alone.
void Blend0RGB32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src, std::int32_t srcStride,
                 const std::uint8_t* alpha, std::int32_t alphaStride, std::uint32_t width,
                 std::uint32_t height, std::uint32_t opacity)
{
    Blend0RGB32_SSE2(dst, dstStride, src, srcStride, alpha, alphaStride, width, height, opacity);
}

// The weight comes from byte 3 of the source pixel. Unlike in BlendRGBA32, dst counts as opaque
// and its byte 3 is not written.
void BlendRGB0_A_32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    BlendRGB0_A_32_SSE2(dst, dstStride, src, srcStride, width, height, opacity);
}

// As BlendRGB0_A_32, with the source's alpha in byte 0 and byte 0 of dst kept.
void Blend0RGB_A_32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    Blend0RGB_A_32_SSE2(dst, dstStride, src, srcStride, width, height, opacity);
}

// Spreads a one-byte plane over three-byte pixels, so a dst row needs 3 * width bytes. This and
// the operations below are bound to portable kernels.
void RepackAlpha_RGB(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    RepackAlpha_RGB_CPP(dst, dstStride, src, srcStride, width, height);
}

// Takes byte 0 of each 4-byte pixel into a one-byte plane.
void ExtractAlpha_ARGB(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                       std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    ExtractAlpha_ARGB_CPP(dst, dstStride, src, srcStride, width, height);
}

void ExtractAlpha_RGBA(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                       std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    ExtractAlpha_RGBA_CPP(dst, dstStride, src, srcStride, width, height);
}

// Bound to InsertAlpha_CPP, the kernel that writes byte 0; the three other bytes of each pixel
// stay as they are.
void InsertAlpha_ARGB(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                      std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    InsertAlpha_CPP(dst, dstStride, src, srcStride, width, height);
}

// The same for byte 3.
void InsertAlpha_RGBA(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                      std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    InsertAlpha_RGBA_CPP(dst, dstStride, src, srcStride, width, height);
}
