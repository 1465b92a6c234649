// The portable blend kernels: the reference the vector kernels are held to.

#include <ImageFx/Kernels/AlphaBlend.h>
#include <ImageFx/Kernels/CheckIfAllowedCPP.h>

#include <cstdint>

namespace AlphaBlendCppDetail {

using Byte = std::uint8_t;

// The stride is signed and widened before the multiplication, so bottom-up planes work: stride -64
// and y 3 lead 192 bytes before the plane pointer.
inline Byte* Row(Byte* plane, std::int32_t stride, std::uint32_t y)
{
    return plane + static_cast<std::intptr_t>(stride) * y;
}

inline const Byte* Row(const Byte* plane, std::int32_t stride, std::uint32_t y)
{
    return plane + static_cast<std::intptr_t>(stride) * y;
}

// floor((a * (255 - w) + b * w) / 255)
inline Byte Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    // The weight must lie in 0 to 255, as 255 - w is unsigned and would wrap. The ends are exact:
    // 0 returns a, 255 returns b. With a = 10, b = 20 and w = 128 the result is 3830 / 255, cut to
    // 15.
    return static_cast<Byte>((a * (255 - w) + b * w) / 255);
}

// Combines two factors of 0 to 255 into one of the same range, rounding down: 128 and 128 give
// 16384 / 255, cut to 64. With opacity 255 the alpha comes out unchanged, and the result always
// suits Mix.
inline std::uint32_t Weight(std::uint32_t opacity, std::uint32_t alpha)
{
    return opacity * alpha / 255;
}

// Straight-alpha over of one 4-byte pixel whose alpha is byte alphaByte; the other three are colour.
inline void OverPixel(Byte* d, const Byte* s, std::uint32_t opacity, int alphaByte)
{
    // The source's effective alpha on a scale of 0 to 65025 (255 * 255), left undivided to keep
    // its precision.
    const std::uint32_t sa = opacity * s[alphaByte];
    // The weights are what each picture adds to the final pixel: the destination counts only as
    // far as the source lets it through. Dropping two bits keeps total at or below 4145343, so the
    // weighted sum further down stays near 1.06 billion and fits even a signed 32-bit integer.
    const std::uint32_t wd = (d[alphaByte] * (65025 - sa)) >> 2;
    const std::uint32_t ws = (255 * sa) >> 2;
    const std::uint32_t total = wd + ws;
    // Happens just when the destination alpha and sa are both 0. There is no colour to compute
    // then, and the division below would be by zero, so the pixel becomes all zeros.
    if (total == 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        return;
    }
    Byte out[4];
    for (int c = 0; c < 4; ++c) {
        if (c == alphaByte)
            continue;
        // Half of total is added so that the cut to an integer rounds to nearest. Example: source
        // alpha 128, opacity 255 and an opaque destination give wd 2064543 and ws 2080800; source
        // colour 200 over 0 then gives 100.89, cut to 100.
        const std::uint32_t sum = wd * d[c] + ws * s[c] + (total >> 1);
        out[c] =
            static_cast<Byte>(static_cast<std::int32_t>(static_cast<float>(sum) / static_cast<float>(total)));
    }
    // 16256.25 is 65025 / 4, which undoes both the scale of sa and the two dropped bits. In the
    // example above total is 4145343, and the alpha comes out as 255.
    out[alphaByte] =
        static_cast<Byte>(static_cast<std::int32_t>(static_cast<float>(total) / 16256.25f + 0.5f));
    for (int c = 0; c < 4; ++c)
        d[c] = out[c];
}

// Width counts pixels. The callers pass alphaByte 3 for RGBA and 0 for ARGB.
void Over(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride, std::uint32_t width,
          std::uint32_t height, std::uint32_t opacity, int alphaByte)
{
    for (std::uint32_t y = 0; y < height; ++y) {
        Byte* d = Row(dst, dstStride, y);
        const Byte* s = Row(src, srcStride, y);
        for (std::uint32_t x = 0; x < width; ++x)
            OverPixel(d + 4 * x, s + 4 * x, opacity, alphaByte);
    }
}

// The colour bytes of 4-byte pixels whose spare byte is spareByte, with an alpha plane (alphaStride
// not 0) or the opacity alone.
void ColourBytes(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride,
                 const Byte* alpha, std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                 std::uint32_t opacity, int spareByte)
{
    // The three colour bytes lie side by side: 1 to 3 when the spare byte is 0, and 0 to 2 when it
    // is 3. The spare byte of dst is never written.
    const int first = spareByte == 0 ? 1 : 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        Byte* d = Row(dst, dstStride, y);
        const Byte* s = Row(src, srcStride, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t w = opacity;
            // Stride 0 is the sign for "no alpha plane"; the alpha pointer is then not read.
            if (alphaStride != 0)
                w = Weight(opacity, Row(alpha, alphaStride, y)[x]);
            for (int c = first; c < first + 3; ++c) {
                Byte& out = d[4 * x + c];
                // A plain copy when the source fully covers. Mix with weight 255 would return the
                // same byte, so this only saves the arithmetic.
                out = alphaStride == 0 && opacity == 255 ? s[4 * x + c] : Mix(out, s[4 * x + c], w);
            }
        }
    }
}

// The colour bytes of 4-byte pixels weighted by the source's spare byte.
void SourceAlphaColourBytes(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride,
                            std::uint32_t width, std::uint32_t height, std::uint32_t opacity, int spareByte)
{
    const int first = spareByte == 0 ? 1 : 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        Byte* d = Row(dst, dstStride, y);
        const Byte* s = Row(src, srcStride, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The source's spare byte acts as its alpha here. The destination's spare byte neither
            // counts nor changes, which is the difference from Over.
            const std::uint32_t w = Weight(opacity, s[4 * x + spareByte]);
            for (int c = first; c < first + 3; ++c)
                d[4 * x + c] = Mix(d[4 * x + c], s[4 * x + c], w);
        }
    }
}

// Out of place, alpha per group of `group` samples.
void BlendAlphaInto(Byte* dst, std::int32_t dstStride, const Byte* src1, std::int32_t src1Stride,
                    const Byte* src2, std::int32_t src2Stride, const Byte* alpha, std::int32_t alphaStride,
                    std::uint32_t width, std::uint32_t height, std::uint32_t opacity, std::uint32_t group)
{
    for (std::uint32_t y = 0; y < height; ++y) {
        Byte* d = Row(dst, dstStride, y);
        const Byte* s1 = Row(src1, src1Stride, y);
        const Byte* s2 = Row(src2, src2Stride, y);
        const Byte* a = Row(alpha, alphaStride, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t w = Weight(opacity, a[x]);
            // With group 2, alpha byte 3 governs samples 6 and 7. Each sample is read before the
            // same index is written, so dst may be the very plane given as src1, and the in-place
            // kernels below rely on that.
            for (std::uint32_t k = group * x; k < group * (x + 1); ++k)
                d[k] = Mix(s1[k], s2[k], w);
        }
    }
}

// Copies one byte per pixel between layouts: step is the size of a pixel, byte the position within
// it. Source step 1 and byte 0 with destination step 4 and byte 3 puts sample x at 4 * x + 3. The
// other destination bytes are not touched.
void CopyByteOfPixels(Byte* dst, std::int32_t dstStride, std::uint32_t dstStep, std::uint32_t dstByte,
                      const Byte* src, std::int32_t srcStride, std::uint32_t srcStep, std::uint32_t srcByte,
                      std::uint32_t width, std::uint32_t height)
{
    for (std::uint32_t y = 0; y < height; ++y) {
        Byte* d = Row(dst, dstStride, y);
        const Byte* s = Row(src, srcStride, y);
        for (std::uint32_t x = 0; x < width; ++x)
            d[dstStep * x + dstByte] = s[srcStep * x + srcByte];
    }
}

}  // namespace AlphaBlendCppDetail

void BlendPlane_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    // Constructed before any pixel work, as in the other portable kernels that have an SSE2
    // counterpart bound in AlphaBlend.cpp. The kernels bound there directly (repack, extract and
    // insert) do not construct it.
    CheckIfAllowedCPP check;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* d = AlphaBlendCppDetail::Row(dst, dstStride, y);
        const std::uint8_t* s = AlphaBlendCppDetail::Row(src, srcStride, y);
        for (std::uint32_t x = 0; x < width; ++x)
            d[x] = AlphaBlendCppDetail::Mix(d[x], s[x], opacity);
    }
}

// In place: dst is also passed as the first source, and group 1 gives each byte its own alpha.
void BlendPlaneAlpha_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                         std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                         std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::BlendAlphaInto(dst, dstStride, dst, dstStride, src, srcStride, alpha, alphaStride,
                                        width, height, opacity, 1);
}

// Group 2 makes width count pairs, with one alpha byte for both samples of a pair.
void BlendPlaneAlphaNV_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                           std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                           std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::BlendAlphaInto(dst, dstStride, dst, dstStride, src, srcStride, alpha, alphaStride,
                                        width, height, opacity, 2);
}

// The variant with a separate destination: src1 is the picture at weight 0, src2 the one at weight
// 255.
void exBlendPlaneAlpha_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src1,
                           std::int32_t src1Stride, const std::uint8_t* src2, std::int32_t src2Stride,
                           const std::uint8_t* alpha, std::int32_t alphaStride, std::uint32_t width,
                           std::uint32_t height, std::uint32_t opacity)
{
    AlphaBlendCppDetail::BlendAlphaInto(dst, dstStride, src1, src1Stride, src2, src2Stride, alpha,
                                        alphaStride, width, height, opacity, 1);
}

void exBlendPlaneAlphaNV_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src1,
                             std::int32_t src1Stride, const std::uint8_t* src2, std::int32_t src2Stride,
                             const std::uint8_t* alpha, std::int32_t alphaStride, std::uint32_t width,
                             std::uint32_t height, std::uint32_t opacity)
{
    AlphaBlendCppDetail::BlendAlphaInto(dst, dstStride, src1, src1Stride, src2, src2Stride, alpha,
                                        alphaStride, width, height, opacity, 2);
}

void BlendPlaneAlphaAccurate_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src1,
                                 std::int32_t src1Stride, const std::uint8_t* src2, std::int32_t src2Stride,
                                 const std::uint16_t* weights, std::int32_t weightStride, std::uint32_t width,
                                 std::uint32_t height)
{
    CheckIfAllowedCPP check;
    const std::uint8_t* weightBytes = reinterpret_cast<const std::uint8_t*>(weights);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* d = AlphaBlendCppDetail::Row(dst, dstStride, y);
        const std::uint8_t* s1 = AlphaBlendCppDetail::Row(src1, src1Stride, y);
        const std::uint8_t* s2 = AlphaBlendCppDetail::Row(src2, src2Stride, y);
        // The weight stride counts bytes, as in the vector kernel.
        const auto* w =
            reinterpret_cast<const std::uint16_t*>(AlphaBlendCppDetail::Row(weightBytes, weightStride, y));
        for (std::uint32_t x = 0; x < width; ++x) {
            // The signed difference is scaled and the division cuts toward zero, so falling values
            // can differ from Mix by one: 200 toward 100 at weight 128 moves by -50 to 150, where
            // Mix gives 149. Weights up to 255 keep the result between the two sources; larger
            // ones can leave the byte range, and the cast then wraps.
            const int t = (static_cast<int>(s2[x]) - static_cast<int>(s1[x])) * static_cast<int>(w[x]) / 255;
            d[x] = static_cast<std::uint8_t>(s1[x] + t);
        }
    }
}

void BlendRGBA32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::Over(dst, dstStride, src, srcStride, width, height, opacity, 3);
}

void BlendARGB32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::Over(dst, dstStride, src, srcStride, width, height, opacity, 0);
}

// Spare byte 3: colours are bytes 0 to 2. An alphaStride of 0 selects the opacity-only blend.
void BlendRGB032_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                     std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::ColourBytes(dst, dstStride, src, srcStride, alpha, alphaStride, width, height,
                                     opacity, 3);
}

void Blend0RGB32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                     std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::ColourBytes(dst, dstStride, src, srcStride, alpha, alphaStride, width, height,
                                     opacity, 0);
}

// Needs no alpha plane, because byte 3 of each source pixel supplies the weight.
void BlendRGB0_A_32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                        std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                        std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::SourceAlphaColourBytes(dst, dstStride, src, srcStride, width, height, opacity, 3);
}

void Blend0RGB_A_32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                        std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                        std::uint32_t opacity)
{
    CheckIfAllowedCPP check;
    AlphaBlendCppDetail::SourceAlphaColourBytes(dst, dstStride, src, srcStride, width, height, opacity, 0);
}

void RepackAlpha_RGB_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                         std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    // One pass for each destination byte, all reading the same source sample, so a sample of 7
    // becomes the pixel 7, 7, 7.
    for (std::uint32_t c = 0; c < 3; ++c)
        AlphaBlendCppDetail::CopyByteOfPixels(dst, dstStride, 3, c, src, srcStride, 1, 0, width, height);
}

void ExtractAlpha_ARGB_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                           std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    AlphaBlendCppDetail::CopyByteOfPixels(dst, dstStride, 1, 0, src, srcStride, 4, 0, width, height);
}

void ExtractAlpha_RGBA_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                           std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    AlphaBlendCppDetail::CopyByteOfPixels(dst, dstStride, 1, 0, src, srcStride, 4, 3, width, height);
}

// Despite the plain name it fixes the position too: alpha goes to byte 0, the ARGB layout.
// InsertAlpha_RGBA_CPP is the twin for byte 3.
void InsertAlpha_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    AlphaBlendCppDetail::CopyByteOfPixels(dst, dstStride, 4, 0, src, srcStride, 1, 0, width, height);
}

void InsertAlpha_RGBA_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                          std::int32_t srcStride, std::uint32_t width, std::uint32_t height)
{
    AlphaBlendCppDetail::CopyByteOfPixels(dst, dstStride, 4, 3, src, srcStride, 1, 0, width, height);
}
