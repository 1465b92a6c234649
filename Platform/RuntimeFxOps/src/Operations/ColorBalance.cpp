#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectColorBalance.h>

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectColorBalance;
using Lut = std::array<std::uint8_t, 256>;

constexpr double PI = 3.14159265358979323846;

std::uint8_t Clamp(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// The tone curve of one channel: gamma (a value g of -100..100 raises to the power 2^(-g/50), so that
// positive values brighten), applied in the proportion of the weight, then contrast around the middle
// grey and brightness (-100..100 shift by up to half the range).
Lut MakeToneCurve(int gamma, int weight, int brightness, int contrast)
{
    const double exponent = std::pow(2.0, -gamma / 50.0);
    const double mix = weight / 100.0;
    const int limited = std::clamp(contrast, -100, 99);
    const double factor = limited >= 0 ? 100.0 / (100.0 - limited) : (100.0 + limited) / 100.0;
    const double shift = brightness * 1.275;
    Lut lut{};
    for (int v = 0; v < 256; ++v) {
        const double toned = 255.0 * std::pow(v / 255.0, exponent);
        const double weighted = v + (toned - v) * mix;
        lut[static_cast<std::size_t>(v)] = Clamp((weighted - 127.5) * factor + 127.5 + shift);
    }
    return lut;
}

bool IsNeutral(const SettingsEffectColorBalance& s)
{
    return s.Brightness == 0 && s.Contrast == 0 && s.Saturation == 0 && s.Hue == 0 && s.Gamma == 0 &&
           s.GammaRed == 0 && s.GammaGreen == 0 && s.GammaBlue == 0;
}

// Saturation and hue as one linear map of blue, green and red: the chroma (Cb, Cr of BT.601 around the
// luma) scaled by (100 + saturation) percent and turned by the hue angle. The map is worked out once and
// applied in fixed point (1/4096), within one level of the same map in floating point.
class ChromaTurn
{
public:
    ChromaTurn(int saturation, int hue)
    {
        const double scale = (100.0 + saturation) / 100.0;
        const double cosine = std::cos(hue * PI / 180.0) * scale;
        const double sine = std::sin(hue * PI / 180.0) * scale;
        // The map of each unit colour gives a column of the matrix.
        for (int column = 0; column < 3; ++column) {
            const double b = column == 0 ? 1.0 : 0.0;
            const double g = column == 1 ? 1.0 : 0.0;
            const double r = column == 2 ? 1.0 : 0.0;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            const double cb = 0.564 * (b - luma);
            const double cr = 0.713 * (r - luma);
            const double cb2 = cb * cosine - cr * sine;
            const double cr2 = cb * sine + cr * cosine;
            const double b2 = luma + cb2 / 0.564;
            const double r2 = luma + cr2 / 0.713;
            const double g2 = (luma - 0.299 * r2 - 0.114 * b2) / 0.587;
            m_matrix[0][column] = static_cast<int>(std::lround(b2 * ONE));
            m_matrix[1][column] = static_cast<int>(std::lround(g2 * ONE));
            m_matrix[2][column] = static_cast<int>(std::lround(r2 * ONE));
        }
        for (const auto& row : m_matrix)
            for (const int weight : row)
                m_narrow = m_narrow && std::abs(weight) <= SHRT_MAX;
#if CV_SIMD128
        for (int row = 0; row < 3; ++row) {
            m_pairs[row][0] = Pair(m_matrix[row][0], m_matrix[row][1]);
            m_pairs[row][1] = Pair(m_matrix[row][2], ONE / 2);
        }
#endif
    }

    // Writes the turned colour of blue, green and red into the first three bytes of pixel.
    void Apply(int blue, int green, int red, std::uint8_t* pixel) const
    {
        for (int row = 0; row < 3; ++row) {
            const int value =
                (m_matrix[row][0] * blue + m_matrix[row][1] * green + m_matrix[row][2] * red + ONE / 2) >> 12;
            pixel[row] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }

    // A row of columns pixels of three bytes in place: each colour byte through its curve, then the
    // turn. Sixteen pixels at a time with OpenCV's vector instructions where the matrix fits their 16-bit
    // lanes, with Apply's bytes. (Four-byte pixels go through CurvedTurn.)
    void Row3(const std::array<Lut, 3>& curves, std::uint8_t* p, int columns) const
    {
        int x = 0;
#if CV_SIMD128
        if (m_narrow) {
            alignas(16) std::uint8_t curved[48];
            for (; x + 16 <= columns; x += 16, p += 48) {
                for (int i = 0; i < 48; i += 3) {
                    curved[i] = curves[0][p[i]];
                    curved[i + 1] = curves[1][p[i + 1]];
                    curved[i + 2] = curves[2][p[i + 2]];
                }
                cv::v_uint8x16 b, g, r;
                cv::v_load_deinterleave(curved, b, g, r);
                // (b, g) and (r, 1) side by side in 32-bit lanes, so that two multiply-adds give a sum.
                cv::v_uint16x8 b16[2], g16[2], r16[2];
                cv::v_expand(b, b16[0], b16[1]);
                cv::v_expand(g, g16[0], g16[1]);
                cv::v_expand(r, r16[0], r16[1]);
                cv::v_int16x8 bg[4], r1[4];
                const cv::v_int16x8 one = cv::v_setall_s16(1);
                for (int h = 0; h < 2; ++h) {
                    cv::v_zip(cv::v_reinterpret_as_s16(b16[h]), cv::v_reinterpret_as_s16(g16[h]), bg[2 * h],
                              bg[2 * h + 1]);
                    cv::v_zip(cv::v_reinterpret_as_s16(r16[h]), one, r1[2 * h], r1[2 * h + 1]);
                }
                const auto turned = [&](int row) {
                    cv::v_int32x4 sums[4];
                    for (int q = 0; q < 4; ++q)
                        sums[q] = cv::v_shr<12>(cv::v_dotprod(bg[q], m_pairs[row][0]) +
                                                cv::v_dotprod(r1[q], m_pairs[row][1]));
                    // Packing saturates: the results are clamped to 0..255 on the way.
                    return cv::v_pack_u(cv::v_pack(sums[0], sums[1]), cv::v_pack(sums[2], sums[3]));
                };
                cv::v_store_interleave(p, turned(0), turned(1), turned(2));
            }
        }
#endif
        for (; x < columns; ++x, p += 3)
            Apply(curves[0][p[0]], curves[1][p[1]], curves[2][p[2]], p);
    }

    // The weight of input channel column (blue, green, red) in output channel row, in 1/4096.
    int Weight(int row, int column) const
    {
        return m_matrix[row][column];
    }

    static constexpr int ONE = 4096;

private:
#if CV_SIMD128
    // Two weights in every 32-bit lane, for multiply-adds of 16-bit pairs.
    static cv::v_int16x8 Pair(int first, int second)
    {
        const std::uint32_t both = static_cast<std::uint16_t>(first) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16);
        return cv::v_reinterpret_as_s16(cv::v_setall_u32(both));
    }
    cv::v_int16x8 m_pairs[3][2];
#endif

    int m_matrix[3][3];
    // Whether every weight fits a 16-bit lane (saturation up to about +300).
    bool m_narrow = true;
};

// The curves and the turn of four-byte pixels in one step: for each input channel and byte, the curved
// byte's share of every output channel, as a vector of four sums (blue, green, red, then 0 for the fourth
// byte); a pixel is the sum of its three shares, shifted and limited as ChromaTurn::Apply does, so the
// bytes are Apply's. Four pixels at a time with OpenCV's vector instructions.
class CurvedTurn
{
public:
    CurvedTurn(const ChromaTurn& turn, const std::array<Lut, 3>& curves)
    {
        for (int column = 0; column < 3; ++column) {
            for (int v = 0; v < 256; ++v) {
                const int curved = curves[static_cast<std::size_t>(column)][static_cast<std::size_t>(v)];
                std::int32_t* share = m_shares[column][v];
                for (int row = 0; row < 3; ++row)
                    share[row] = turn.Weight(row, column) * curved + (column == 0 ? ChromaTurn::ONE / 2 : 0);
                share[3] = 0;
            }
        }
    }

    void Row(const std::array<Lut, 3>& curves, const ChromaTurn& turn, std::uint8_t* p, int columns) const
    {
        int x = 0;
#if CV_SIMD128
        const cv::v_uint32x4 fourth = cv::v_setall_u32(0xFF000000u);
        for (; x + 4 <= columns; x += 4, p += 16) {
            cv::v_int32x4 sums[4];
            for (int i = 0; i < 4; ++i) {
                const std::uint8_t* pixel = p + 4 * i;
                sums[i] =
                    cv::v_shr<12>(cv::v_load(m_shares[0][pixel[0]]) + cv::v_load(m_shares[1][pixel[1]]) +
                                  cv::v_load(m_shares[2][pixel[2]]));
            }
            // Packing saturates: the sums are limited to 0..255 on the way, the fourth lanes give 0.
            const cv::v_uint8x16 turned =
                cv::v_pack_u(cv::v_pack(sums[0], sums[1]), cv::v_pack(sums[2], sums[3]));
            const cv::v_uint32x4 kept = cv::v_reinterpret_as_u32(cv::v_load(p)) & fourth;
            cv::v_store(p, cv::v_reinterpret_as_u8(kept | cv::v_reinterpret_as_u32(turned)));
        }
#endif
        for (; x < columns; ++x, p += 4)
            turn.Apply(curves[0][p[0]], curves[1][p[1]], curves[2][p[2]], p);
    }

private:
    alignas(16) std::int32_t m_shares[3][256][4];
};

// Brightness, contrast, saturation, hue and gamma (overall and per channel) in place. Grey frames take
// the overall gamma, brightness and contrast. Settings that are all 0 (the weight aside) leave the
// frame as it is. Saturation scales the chroma by (100 + s) percent; hue turns it by its angle.
class ColorBalance : public OperationOneInput<SettingsEffectColorBalance>
{
public:
    ColorBalance(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectColorBalance(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectColorBalance& s = GetCurrentSettings();
        if (IsNeutral(s))
            return;
        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        if (pixels.channels() == 1) {
            const Lut lut = MakeToneCurve(s.Gamma, s.GammaWeight, s.Brightness, s.Contrast);
            cv::LUT(pixels, cv::Mat(1, 256, CV_8U, const_cast<std::uint8_t*>(lut.data())), pixels);
            colours.Store();
            return;
        }

        const std::array<Lut, 3> curves = {
            MakeToneCurve(s.Gamma + s.GammaBlue, s.GammaWeight, s.Brightness, s.Contrast),
            MakeToneCurve(s.Gamma + s.GammaGreen, s.GammaWeight, s.Brightness, s.Contrast),
            MakeToneCurve(s.Gamma + s.GammaRed, s.GammaWeight, s.Brightness, s.Contrast)};
        const bool chroma = s.Saturation != 0 || s.Hue != 0;
        const int channels = pixels.channels();
        const int columns = pixels.cols;
        if (!chroma) {
            if (channels == 4) {
                // Whole pixels as words: one read and one write each, the fourth byte kept.
                ForEachRow(pixels, [&](std::uint8_t* p, int) {
                    for (int x = 0; x < columns; ++x, p += 4) {
                        std::uint32_t pixel;
                        std::memcpy(&pixel, p, 4);
                        pixel = std::uint32_t{curves[0][pixel & 0xff]} |
                                (std::uint32_t{curves[1][(pixel >> 8) & 0xff]} << 8) |
                                (std::uint32_t{curves[2][(pixel >> 16) & 0xff]} << 16) |
                                (pixel & 0xff000000u);
                        std::memcpy(p, &pixel, 4);
                    }
                });
                colours.Store();
                return;
            }
            ForEachRow(pixels, [&](std::uint8_t* p, int) {
                for (int x = 0; x < columns; ++x, p += channels) {
                    p[0] = curves[0][p[0]];
                    p[1] = curves[1][p[1]];
                    p[2] = curves[2][p[2]];
                }
            });
            colours.Store();
            return;
        }
        const ChromaTurn turn(s.Saturation, s.Hue);
        if (channels == 4) {
            const auto curvedTurn = std::make_unique<CurvedTurn>(turn, curves);
            ForEachRow(pixels, [&](std::uint8_t* p, int) { curvedTurn->Row(curves, turn, p, columns); });
        } else {
            ForEachRow(pixels, [&](std::uint8_t* p, int) { turn.Row3(curves, p, columns); });
        }
        colours.Store();
    }
};

const OperationDeclaration<ColorBalance> COLOR_BALANCE_OPERATION(Proc::SettingsEffectColorBalance::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
