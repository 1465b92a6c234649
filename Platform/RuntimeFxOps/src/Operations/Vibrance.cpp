/*
 * Pushes the colours of a frame away from their luma or draws them towards it, pale pixels more
 * than vivid ones when the strength is positive. Run turns the setting into a strength of -1 to 1
 * and builds one kernel, which is only read while Row rewrites each pixel row in place. Row takes
 * blocks of sixteen pixels through the vector path and the rest one by one with the same
 * arithmetic, so a pixel's result does not depend on its column.
 */
#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationOneInput.h"
#include "OperationTable.h"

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
// instructions on 16-bit lanes. With S = max - min of a pixel's channels, L its luma and
// f = 1 + strength * (1 - S/255) (for a positive strength; 1 + strength otherwise), each channel c becomes
// L + (c - L) * f: the luma in 1/256 steps, f in 1/8192 steps, the result in 1/16 steps before rounding,
// so every result lies within one level of the exact one.
class VibranceKernel
{
public:
    // The strength must lie in -1 to 1, which keeps m_base within 0 to 16384 and so inside a
    // signed 16-bit lane. The slope carries 256/255 so that a spread of 255 takes off the whole
    // strength: at strength 1 the factor is 16384 - 8191 = 8193, about 1.
    explicit VibranceKernel(double strength)
        : m_base(static_cast<int>(std::lround((1.0 + strength) * ONE))),
          m_slope(strength > 0.0 ? static_cast<int>(std::lround(strength * ONE * 256.0 / 255.0)) : 0)
    {
    }

    template <int Channels>
    void Row(std::uint8_t* p, int columns) const
    {
        int x = 0;
#if CV_SIMD128
        for (; x + 16 <= columns; x += 16, p += 16 * Channels) {
            cv::v_uint8x16 b, g, r, a;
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
            for (int half = 0; half < 2; ++half)
                Eight(b16[half], g16[half], r16[half], s16[half], out[0][half], out[1][half], out[2][half]);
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
        // Takes the pixels left after the vector blocks, or the whole row without vector support.
        // With four channels p[3] stays untouched.
        for (; x < columns; ++x, p += Channels) {
            const int blue = p[0];
            const int green = p[1];
            const int red = p[2];
            const int luma = static_cast<int>(HighHalf(blue, WEIGHT_BLUE) + HighHalf(green, WEIGHT_GREEN) +
                                              HighHalf(red, WEIGHT_RED));
            const int spread = std::max({blue, green, red}) - std::min({blue, green, red});
            // At strength 0.5 the base is 12288 and the slope 4112. Blue 100, green 100, red 200
            // has a spread of 100, so the factor is 12288 - 1606 = 10682, about 1.304; with a luma
            // of 33253 red becomes 221, blue and green 91.
            const int factor = m_base - ((spread << 8) * m_slope >> 16);
            p[0] = Channel(blue, luma, factor);
            p[1] = Channel(green, luma, factor);
            p[2] = Channel(red, luma, factor);
        }
    }

private:
    static constexpr int ONE = 8192;
    // Luma weights of blue, green and red in 1/65536.
    static constexpr int WEIGHT_BLUE = 7471;
    static constexpr int WEIGHT_GREEN = 38470;
    static constexpr int WEIGHT_RED = 19595;

    // The upper 16 bits of (value * 256) * weight, as the vector instructions give them.
    static unsigned HighHalf(int value, int weight)
    {
        // Unsigned, since 255 * 256 * 38470 exceeds a signed 32-bit int.
        return (static_cast<unsigned>(value) << 8) * static_cast<unsigned>(weight) >> 16;
    }

    // luma in 1/256 steps, factor in 1/8192.
    static std::uint8_t Channel(int value, int luma, int factor)
    {
        // Steps of 1/128 keep the difference within 32640 either way, which a signed 16-bit lane
        // holds. The product shifted by 16 is then in 1/16 steps, like luma >> 4, and the 8 adds
        // half a level for rounding.
        const int difference = (value << 7) - (luma >> 1);
        const int result = ((luma >> 4) + ((difference * factor) >> 16) + 8) >> 4;
        return static_cast<std::uint8_t>(std::clamp(result, 0, 255));
    }

#if CV_SIMD128
    static cv::v_int16x8 Channel(const cv::v_uint16x8& value, const cv::v_int16x8& luma7,
                                 const cv::v_int16x8& luma4, const cv::v_int16x8& factor)
    {
        const cv::v_int16x8 difference = cv::v_reinterpret_as_s16(value << 7) - luma7;
        // Values below 0 or above 255 are left for the packing in Row to clamp.
        return (luma4 + cv::v_mul_hi(difference, factor) + cv::v_setall_s16(8)) >> 4;
    }

    void Eight(const cv::v_uint16x8& blue, const cv::v_uint16x8& green, const cv::v_uint16x8& red,
               const cv::v_uint16x8& spread, cv::v_int16x8& outBlue, cv::v_int16x8& outGreen,
               cv::v_int16x8& outRed) const
    {
        // The weights add up to 65536, so the sum reaches at most 65278 and fits the unsigned
        // lanes; it is shifted down before being read as signed.
        const cv::v_uint16x8 luma = cv::v_mul_hi(blue << 8, cv::v_setall_u16(WEIGHT_BLUE)) +
                                    cv::v_mul_hi(green << 8, cv::v_setall_u16(WEIGHT_GREEN)) +
                                    cv::v_mul_hi(red << 8, cv::v_setall_u16(WEIGHT_RED));
        const cv::v_int16x8 luma7 = cv::v_reinterpret_as_s16(luma >> 1);
        const cv::v_int16x8 luma4 = cv::v_reinterpret_as_s16(luma >> 4);
        const cv::v_int16x8 factor = cv::v_setall_s16(static_cast<short>(m_base)) -
                                     cv::v_reinterpret_as_s16(cv::v_mul_hi(
                                         spread << 8, cv::v_setall_u16(static_cast<ushort>(m_slope))));
        outBlue = Channel(blue, luma7, luma4, factor);
        outGreen = Channel(green, luma7, luma4, factor);
        outRed = Channel(red, luma7, luma4, factor);
    }
#endif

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
        const double strength = std::clamp(GetCurrentSettings().Strength, -100, 100) / 100.0;
        if (strength == 0.0)
            return;
        ColourFrame colours(*frame);
        // A single channel has no colour to change, and Row needs at least three bytes a pixel.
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

// Constructed during static initialisation; nothing else here refers to Vibrance.
const OperationDeclaration<Vibrance> VIBRANCE_OPERATION(Proc::SettingsEffectVibrance::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
