// Planar YUVA compositing. Chroma is blended per chroma sample with the mean alpha of the luma block
// it covers (2 x 2, a pair, or one pixel at odd edges), read before the block's own luma and alpha are
// written; then each luma pixel of the block is blended with its own alpha.

#include <ImageFx/Kernels/YuvaCompositing.h>

#include <cstddef>
#include <cstdint>

namespace YuvaCompositingDetail {

// Block shapes: one pixel, two side by side, two one above the other, 2 x 2.
enum BlockShape
{
    SINGLE = 0,
    HORIZONTAL_PAIR = 1,
    VERTICAL_PAIR = 2,
    SQUARE = 3,
};

// The offset is computed in size_t, so stride times row cannot wrap at 32 bits on a 64-bit build.
// The reference serves both for reading a sample and for overwriting it in place.
inline std::uint8_t& At(std::uint8_t* plane, std::uint32_t stride, std::uint32_t row, std::uint32_t column)
{
    return plane[static_cast<std::size_t>(stride) * row + column];
}

// num / den in single precision, truncated; 0 when den is 0.
inline std::uint8_t Quotient(std::uint32_t num, std::uint32_t den)
{
    if (den == 0)
        return 0;
    // The float quotient can round up to a whole number that the exact one just misses, so integer
    // division would not give the same bytes everywhere.
    return static_cast<std::uint8_t>(
        static_cast<std::int32_t>(static_cast<float>(num) / static_cast<float>(den)));
}

// Rounds halves up, for values from 0 to just under 255.5; a larger one would wrap in the cast to
// a byte.
inline std::uint8_t Rounded(float value)
{
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(value + 0.5f));
}

// The mean alpha of a block whose top-left luma pixel is (row * vf, column * hf).
template <BlockShape N>
std::uint32_t GetAlpha(std::uint32_t row, std::uint32_t column, std::uint32_t vf, std::uint32_t hf,
                       const YUVA& image)
{
    const std::uint32_t r = row * vf;
    const std::uint32_t c = column * hf;
    const std::uint32_t a = At(image.A, image.strideA, r, c);
    // N is a template argument, so the case is fixed for each instantiation, and neighbours
    // outside the block's shape are not read; at an odd edge they would lie outside the image. The
    // means round halves up: 10 and 11 give (10 + 11 + 1) >> 1 = 11.
    switch (N) {
        case SINGLE:
            return a;
        case HORIZONTAL_PAIR:
            return (a + At(image.A, image.strideA, r, c + 1) + 1) >> 1;
        case VERTICAL_PAIR:
            return (a + At(image.A, image.strideA, r + 1, c) + 1) >> 1;
        case SQUARE:
            return (a + At(image.A, image.strideA, r, c + 1) + At(image.A, image.strideA, r + 1, c) +
                    At(image.A, image.strideA, r + 1, c + 1) + 2) >>
                   2;
    }
    return a;
}

// The weights of the destination and the source at one luma pixel or chroma sample.
struct Weights
{
    std::uint32_t dst;
    std::uint32_t src;
};

// Source with alpha: the straight-alpha over weights.
inline Weights OverWeights(std::uint32_t dstAlpha, std::uint32_t srcAlpha, std::uint32_t opacity)
{
    // Opacity and both alphas must be at most 255: s then stays within 65025 = 255 * 255, and
    // 65025 - s cannot wrap below 0.
    const std::uint32_t s = opacity * srcAlpha;
    // Both weights carry a factor of 65025 / 4. Their sum is at most 4145343, so the numerator in
    // Mix stays near 1.06 billion, well inside 32 bits.
    return {(dstAlpha * (65025 - s)) >> 2, (s * 255) >> 2};
}

// Opaque source: the weights of one opacity.
inline Weights OpaqueWeights(std::uint32_t dstAlpha, std::uint32_t opacity)
{
    // The same ratio as OverWeights gives for a source alpha of 255, without the common factor 255
    // / 4. The sum is at most 65025, and here too an opacity above 255 would wrap.
    return {dstAlpha * (255 - opacity), 255 * opacity};
}

// Replaces dst by the weighted mean of dst and src. Adding half of the total before the truncating
// Quotient rounds to nearest: weights 1 and 3 with samples 10 and 21 give (10 + 63 + 2) / 4 =
// 18.75, so 18, for an exact mean of 18.25. If both weights are 0, the sample becomes 0 and does
// not keep its old value.
inline void Mix(std::uint8_t& dst, std::uint32_t src, const Weights& w)
{
    const std::uint32_t total = w.dst + w.src;
    dst = Quotient(w.dst * dst + w.src * src + (total >> 1), total);
}

// The new luma and alpha of pixel (r, c).
inline void ProcessSingleYAPixel(std::uint32_t r, std::uint32_t c, const YUVA& dst, const YUVA& src,
                                 std::uint32_t opacity)
{
    std::uint8_t& a = At(dst.A, dst.strideA, r, c);
    // The weights are taken from the old alpha, since a refers to the byte that the last line
    // overwrites.
    const Weights w = OverWeights(a, At(src.A, src.strideA, r, c), opacity);
    Mix(At(dst.Y, dst.strideY, r, c), At(src.Y, src.strideY, r, c), w);
    // 16256.25 is 65025 / 4, the scale of OverWeights, so the result is an alpha in 0..255. Alphas
    // of 255 with opacity 128 give weights 2064543 and 2080800, whose sum divided by 16256.25
    // rounds to 255: opaque over opaque stays opaque.
    a = Rounded(static_cast<float>(w.dst + w.src) / 16256.25f);
}

// The same step for a source without an alpha plane; here the weights carry a factor of 255 only.
inline void ProcessSingleYAPixelDstAlpha(std::uint32_t r, std::uint32_t c, const YUVA& dst, const YUV& src,
                                         std::uint32_t opacity)
{
    std::uint8_t& a = At(dst.A, dst.strideA, r, c);
    const Weights w = OpaqueWeights(a, opacity);
    Mix(At(dst.Y, dst.strideY, r, c), At(src.Y, src.strideY, r, c), w);
    const std::uint32_t total = w.dst + w.src;
    // Destination alpha 100 and opacity 128 give 100 * 127 + 255 * 128 = 45340, and 45340 / 255 =
    // 177.8 becomes 178. The total is 0 only when the old alpha and the opacity are both 0.
    a = total == 0 ? 0 : Rounded(static_cast<float>(total) / 255.0f);
}

// This overload and the next are told apart by the source's type, which lets ProcessBlock be
// written once for sources with and without alpha.
inline void ProcessYAPixel(std::uint32_t r, std::uint32_t c, const YUVA& dst, const YUVA& src,
                           std::uint32_t opacity)
{
    ProcessSingleYAPixel(r, c, dst, src, opacity);
}

inline void ProcessYAPixel(std::uint32_t r, std::uint32_t c, const YUVA& dst, const YUV& src,
                           std::uint32_t opacity)
{
    ProcessSingleYAPixelDstAlpha(r, c, dst, src, opacity);
}

// Averages the alphas of both images over the same block before weighting, so one pair of weights
// serves U and V.
template <BlockShape N>
inline Weights ChromaWeights(std::uint32_t j, std::uint32_t k, std::uint32_t vf, std::uint32_t hf,
                             const YUVA& dst, const YUVA& src, std::uint32_t opacity)
{
    return OverWeights(GetAlpha<N>(j, k, vf, hf, dst), GetAlpha<N>(j, k, vf, hf, src), opacity);
}

// An opaque source has no alphas to average; its parameter is there only to select this overload.
template <BlockShape N>
inline Weights ChromaWeights(std::uint32_t j, std::uint32_t k, std::uint32_t vf, std::uint32_t hf,
                             const YUVA& dst, const YUV&, std::uint32_t opacity)
{
    return OpaqueWeights(GetAlpha<N>(j, k, vf, hf, dst), opacity);
}

// The chroma sample (j, k) from the block's alphas as they were, then the block's luma and alpha,
// top-left, top-right, bottom-left, bottom-right.
template <BlockShape N, class Source>
void ProcessBlock(std::uint32_t j, std::uint32_t k, std::uint32_t vf, std::uint32_t hf, const YUVA& dst,
                  const Source& src, std::uint32_t opacity)
{
    // Taking these weights after the pixel calls below would use alphas that already include the
    // source, and so count it twice in the chroma.
    const Weights w = ChromaWeights<N>(j, k, vf, hf, dst, src, opacity);
    Mix(At(dst.U, dst.strideU, j, k), At(src.U, src.strideU, j, k), w);
    Mix(At(dst.V, dst.strideV, j, k), At(src.V, src.strideV, j, k), w);
    const std::uint32_t r = j * vf;
    const std::uint32_t c = k * hf;
    ProcessYAPixel(r, c, dst, src, opacity);
    // The shape decides which neighbours exist. N is constant, so these tests cost nothing per
    // pixel.
    if (N == HORIZONTAL_PAIR || N == SQUARE)
        ProcessYAPixel(r, c + 1, dst, src, opacity);
    if (N == VERTICAL_PAIR || N == SQUARE)
        ProcessYAPixel(r + 1, c, dst, src, opacity);
    if (N == SQUARE)
        ProcessYAPixel(r + 1, c + 1, dst, src, opacity);
}

// Covers the image with 2 x 2 blocks and uses smaller shapes for an odd last column or row. For 5
// x 3 luma pixels, row pair 0 takes two squares and a vertical pair at column 4; row 2 then takes
// two horizontal pairs and a single pixel. The chroma planes therefore need (w + 1) / 2 by (h + 1)
// / 2 samples.
template <class Source>
void Blend420(const YUVA& dst, const Source& src, std::uint32_t w, std::uint32_t h, std::uint32_t opacity)
{
    for (std::uint32_t j = 0; j < h / 2; ++j) {
        for (std::uint32_t k = 0; k < w / 2; ++k)
            ProcessBlock<SQUARE>(j, k, 2, 2, dst, src, opacity);
        if (w % 2 != 0)
            ProcessBlock<VERTICAL_PAIR>(j, w / 2, 2, 2, dst, src, opacity);
    }
    if (h % 2 != 0) {
        for (std::uint32_t k = 0; k < w / 2; ++k)
            ProcessBlock<HORIZONTAL_PAIR>(h / 2, k, 2, 2, dst, src, opacity);
        if (w % 2 != 0)
            ProcessBlock<SINGLE>(h / 2, w / 2, 2, 2, dst, src, opacity);
    }
}

// Chroma is halved across but not down, so vf is 1, the chroma row equals the luma row, and only
// an odd width leaves a single pixel.
template <class Source>
void Blend422(const YUVA& dst, const Source& src, std::uint32_t w, std::uint32_t h, std::uint32_t opacity)
{
    for (std::uint32_t r = 0; r < h; ++r) {
        for (std::uint32_t k = 0; k < w / 2; ++k)
            ProcessBlock<HORIZONTAL_PAIR>(r, k, 1, 2, dst, src, opacity);
        if (w % 2 != 0)
            ProcessBlock<SINGLE>(r, w / 2, 1, 2, dst, src, opacity);
    }
}

// Each pixel has its own chroma sample, so the mean alpha is simply the pixel's alpha.
template <class Source>
void Blend444(const YUVA& dst, const Source& src, std::uint32_t w, std::uint32_t h, std::uint32_t opacity)
{
    for (std::uint32_t r = 0; r < h; ++r) {
        for (std::uint32_t c = 0; c < w; ++c)
            ProcessBlock<SINGLE>(r, c, 1, 1, dst, src, opacity);
    }
}

}  // namespace YuvaCompositingDetail

// Here and in the functions below, width and height count luma pixels, and dst is both the
// backdrop and the result, its alpha plane included.
void BlendPlaneAlpha420_CPP(const YUVA& dst, const YUVA& src, std::uint32_t width, std::uint32_t height,
                            std::uint32_t opacity)
{
    YuvaCompositingDetail::Blend420(dst, src, width, height, opacity);
}

void BlendPlaneAlpha422_CPP(const YUVA& dst, const YUVA& src, std::uint32_t width, std::uint32_t height,
                            std::uint32_t opacity)
{
    YuvaCompositingDetail::Blend422(dst, src, width, height, opacity);
}

void BlendPlaneAlpha444_CPP(const YUVA& dst, const YUVA& src, std::uint32_t width, std::uint32_t height,
                            std::uint32_t opacity)
{
    YuvaCompositingDetail::Blend444(dst, src, width, height, opacity);
}

// In the DstAlpha variants the source is a YUV without alpha, so opacity alone sets how much it
// covers.
void BlendPlaneAlpha420DstAlpha_CPP(const YUVA& dst, const YUV& src, std::uint32_t width,
                                    std::uint32_t height, std::uint32_t opacity)
{
    YuvaCompositingDetail::Blend420(dst, src, width, height, opacity);
}

void BlendPlaneAlpha422DstAlpha_CPP(const YUVA& dst, const YUV& src, std::uint32_t width,
                                    std::uint32_t height, std::uint32_t opacity)
{
    YuvaCompositingDetail::Blend422(dst, src, width, height, opacity);
}

void BlendPlaneAlpha444DstAlpha_CPP(const YUVA& dst, const YUV& src, std::uint32_t width,
                                    std::uint32_t height, std::uint32_t opacity)
{
    YuvaCompositingDetail::Blend444(dst, src, width, height, opacity);
}

// The names without a suffix forward straight to the _CPP functions and give the same bytes.
void BlendPlaneAlpha420(const YUVA& dst, const YUVA& src, std::uint32_t width, std::uint32_t height,
                        std::uint32_t opacity)
{
    BlendPlaneAlpha420_CPP(dst, src, width, height, opacity);
}

void BlendPlaneAlpha422(const YUVA& dst, const YUVA& src, std::uint32_t width, std::uint32_t height,
                        std::uint32_t opacity)
{
    BlendPlaneAlpha422_CPP(dst, src, width, height, opacity);
}

void BlendPlaneAlpha444(const YUVA& dst, const YUVA& src, std::uint32_t width, std::uint32_t height,
                        std::uint32_t opacity)
{
    BlendPlaneAlpha444_CPP(dst, src, width, height, opacity);
}

void BlendPlaneAlpha420DstAlpha(const YUVA& dst, const YUV& src, std::uint32_t width, std::uint32_t height,
                                std::uint32_t opacity)
{
    BlendPlaneAlpha420DstAlpha_CPP(dst, src, width, height, opacity);
}

void BlendPlaneAlpha422DstAlpha(const YUVA& dst, const YUV& src, std::uint32_t width, std::uint32_t height,
                                std::uint32_t opacity)
{
    BlendPlaneAlpha422DstAlpha_CPP(dst, src, width, height, opacity);
}

void BlendPlaneAlpha444DstAlpha(const YUVA& dst, const YUV& src, std::uint32_t width, std::uint32_t height,
                                std::uint32_t opacity)
{
    BlendPlaneAlpha444DstAlpha_CPP(dst, src, width, height, opacity);
}
