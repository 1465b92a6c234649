/*
 * Strengthens or weakens a frame's colours by moving the channels of each pixel away from its luma
 * or towards it. OperationOneInput calls Run, which turns the strength setting into a
 * VibranceKernel, applies it row by row to the pixels of a ColourFrame and then calls Store. The
 * kernel does not change once built, so the rows share one. Its vector and scalar paths use the
 * same integer formulas and must be changed together, or the last pixels of a row would differ
 * from the rest.
 */
#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationCreators.h"
#include "OperationOneInput.h"

#include <PictureParams/SettingsEffectVibrance.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectVibrance;

// The vibrance of one strength in fixed point, sixteen pixels at a time with OpenCV's vector
// instructions. With S = max - min of a pixel's channels, L its luma and f = 1 + strength * (1 - S/255)
// (for a positive strength; 1 + strength otherwise), each channel c becomes L + (c - L) * f: the luma in
// 1/256 steps, f in 1/4096 steps, so every result lies within one level of the exact one.
class VibranceKernel
{
public:
    // Strength 0.5 gives a base of 6144 and a slope of -32897 for each level of spread; -0.5 gives
    // 2048 and no slope.
    explicit VibranceKernel(double strength)
        : m_base(static_cast<int>(std::lround((1.0 + strength) * ONE))),
          m_slope(strength > 0.0 ? static_cast<int>(std::lround(-strength * ONE * ONE / 255.0)) : 0)
    {
    }

    // Rewrites the row in place; p must hold columns * Channels bytes in the order blue, green,
    // red and, with four channels, alpha.
    template <int Channels>
    void Row(std::uint8_t* p, int columns) const
    {
        int x = 0;
#if CV_SIMD128
        for (; x + 16 <= columns; x += 16, p += 16 * Channels) {
            cv::v_uint8x16 b, g, r, a;
            // Alpha is loaded and stored but never computed on, so it passes through unchanged.
            if (Channels == 4)
                cv::v_load_deinterleave(p, b, g, r, a);
            else
                cv::v_load_deinterleave(p, b, g, r);
            const cv::v_uint8x16 spread = cv::v_max(cv::v_max(b, g), r) - cv::v_min(cv::v_min(b, g), r);
            cv::v_uint16x8 b16[2], g16[2], r16[2], s16[2];
            cv::v_expand(b, b16[0], b16[1]);
            cv::v_expand(g, g16[0], g16[1]);
            cv::v_expand(r, r16[0], r16[1]);
            cv::v_expand(spread, s16[0], s16[1]);
            cv::v_int16x8 out[3][2];
            for (int half = 0; half < 2; ++half) {
                cv::v_uint32x4 b32[2], g32[2], r32[2], s32[2];
                cv::v_expand(b16[half], b32[0], b32[1]);
                cv::v_expand(g16[half], g32[0], g32[1]);
                cv::v_expand(r16[half], r32[0], r32[1]);
                cv::v_expand(s16[half], s32[0], s32[1]);
                cv::v_int32x4 result[3][2];
                for (int quarter = 0; quarter < 2; ++quarter)
                    Group(cv::v_reinterpret_as_s32(b32[quarter]), cv::v_reinterpret_as_s32(g32[quarter]),
                          cv::v_reinterpret_as_s32(r32[quarter]), cv::v_reinterpret_as_s32(s32[quarter]),
                          result[0][quarter], result[1][quarter], result[2][quarter]);
                for (int c = 0; c < 3; ++c)
                    out[c][half] = cv::v_pack(result[c][0], result[c][1]);
            }
            // Packing saturates: the results are clamped to 0..255 on the way.
            b = cv::v_pack_u(out[0][0], out[0][1]);
            g = cv::v_pack_u(out[1][0], out[1][1]);
            r = cv::v_pack_u(out[2][0], out[2][1]);
            if (Channels == 4)
                cv::v_store_interleave(p, b, g, r, a);
            else
                cv::v_store_interleave(p, b, g, r);
        }
#endif
        // Takes the last columns % 16 pixels, or the whole row where CV_SIMD128 is off.
        for (; x < columns; ++x, p += Channels) {
            const int blue = p[0];
            const int green = p[1];
            const int red = p[2];
            const int spread = std::max({blue, green, red}) - std::min({blue, green, red});
            const int luma = LumaOf(blue, green, red);
            const int factor = FactorOf(spread);
            p[0] = Channel(blue, luma, factor);
            p[1] = Channel(green, luma, factor);
            p[2] = Channel(red, luma, factor);
        }
    }

private:
    static constexpr int ONE = 4096;
    // Luma weights of blue, green and red in 1/65536.
    static constexpr int WEIGHT_BLUE = 7471;
    static constexpr int WEIGHT_GREEN = 38470;
    static constexpr int WEIGHT_RED = 19595;

    // The weights add up to 65536, so a grey pixel of level v gets exactly v * 256 and no factor
    // can change it. Blue 100, green 150 and red 200 give 40768, or 159.25.
    static int LumaOf(int blue, int green, int red)
    {
        return (blue * WEIGHT_BLUE + green * WEIGHT_GREEN + red * WEIGHT_RED + 128) >> 8;
    }
    // At strength 0.5 a spread of 100 gives 6144 - 803 = 5341, about 1.304, and a spread of 255
    // gives 4096, which leaves the pixel as it is.
    int FactorOf(int spread) const
    {
        return m_base + ((spread * m_slope + ONE / 2) >> 12);
    }
    static std::uint8_t Channel(int value, int luma, int factor)
    {
        // Steps of 1/256 times 1/4096 make 20 fraction bits, and 1 << 19 rounds to nearest. With
        // luma 40768 and factor 5341, red 200 becomes 212 and blue 100 becomes 82. The sum stays
        // below 2^31, so int is enough.
        const int result = ((luma << 12) + (1 << 19) + ((value << 8) - luma) * factor) >> 20;
        return static_cast<std::uint8_t>(std::clamp(result, 0, 255));
    }

    // Does the work of LumaOf, FactorOf and Channel for four pixels, but leaves the clamping to
    // the packing in Row.
    void Group(const cv::v_int32x4& blue, const cv::v_int32x4& green, const cv::v_int32x4& red,
               const cv::v_int32x4& spread, cv::v_int32x4& outBlue, cv::v_int32x4& outGreen,
               cv::v_int32x4& outRed) const
    {
        const cv::v_int32x4 luma =
            (blue * cv::v_setall_s32(WEIGHT_BLUE) + green * cv::v_setall_s32(WEIGHT_GREEN) +
             red * cv::v_setall_s32(WEIGHT_RED) + cv::v_setall_s32(128)) >>
            8;
        const cv::v_int32x4 factor = cv::v_setall_s32(m_base) +
                                     ((spread * cv::v_setall_s32(m_slope) + cv::v_setall_s32(ONE / 2)) >> 12);
        const cv::v_int32x4 base = (luma << 12) + cv::v_setall_s32(1 << 19);
        outBlue = (base + ((blue << 8) - luma) * factor) >> 20;
        outGreen = (base + ((green << 8) - luma) * factor) >> 20;
        outRed = (base + ((red << 8) - luma) * factor) >> 20;
    }

    int m_base;
    int m_slope;
};

class Vibrance : public OperationOneInput<SettingsEffectVibrance>
{
public:
    Vibrance(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectVibrance(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        // At -100 the factor is 0 and the pixel turns grey; a lower value would make it negative
        // and invert the colours, hence the clamp.
        const double strength = std::clamp(GetCurrentSettings().Strength, -100, 100) / 100.0;
        if (strength == 0.0)
            return;
        ColourFrame colours(*frame);
        // A single channel is its own luma, so there is nothing to move.
        if (colours.Pixels().channels() == 1)
            return;
        const VibranceKernel kernel(strength);
        cv::Mat& pixels = colours.Pixels();
        const int columns = pixels.cols;
        if (pixels.channels() == 4)
            ForEachRow(pixels, [&](std::uint8_t* row, int) { kernel.Row<4>(row, columns); });
        else
            ForEachRow(pixels, [&](std::uint8_t* row, int) { kernel.Row<3>(row, columns); });
        colours.Store();
    }
};

}  // namespace

OneInputEffect CreateVibrance(EffectFactoryRef effects, FrameFactoryRef frames)
{
    return OneInputEffect(new Vibrance(effects, frames));
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
