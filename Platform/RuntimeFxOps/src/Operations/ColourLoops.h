#pragma once

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// A real value rounded into a byte.
inline std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// BT.601 luma of blue, green and red bytes, rounded.
inline std::uint8_t Luma(int blue, int green, int red)
{
    return static_cast<std::uint8_t>((114 * blue + 587 * green + 299 * red + 500) / 1000);
}

// Calls f(row, y) for every row of pixels in bands spread over OpenCV's pool (the runtime sizes that pool
// to its CPU budget when it starts): four bands a thread, so that a thread held up elsewhere delays little.
template <class F>
void ForEachRow(cv::Mat& pixels, F f)
{
    const int bands = std::max(1, std::min(pixels.rows, 4 * cv::getNumThreads()));
    cv::parallel_for_(
        cv::Range(0, pixels.rows),
        [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                f(pixels.ptr<std::uint8_t>(y), y);
        },
        bands);
}

// Calls f(blue, green, red) with references to the colour bytes of every pixel of an image of
// ColourFrame's layout, rows in bands (ForEachRow); a fourth channel is never touched. In a grey image f
// sees the grey value three times and the pixel takes the luma of what f leaves.
template <class F>
void ForEachColour(cv::Mat& pixels, F f)
{
    const int channels = pixels.channels();
    const int columns = pixels.cols;
    if (channels == 1) {
        ForEachRow(pixels, [&](std::uint8_t* p, int) {
            for (int x = 0; x < columns; ++x, ++p) {
                std::uint8_t blue = p[0];
                std::uint8_t green = p[0];
                std::uint8_t red = p[0];
                f(blue, green, red);
                p[0] = Luma(blue, green, red);
            }
        });
        return;
    }
    ForEachRow(pixels, [&](std::uint8_t* p, int) {
        for (int x = 0; x < columns; ++x, p += channels)
            f(p[0], p[1], p[2]);
    });
}

// A colour of blue, green and red for each luma, through lookup tables made once per run. The lumas of
// colour frames are found sixteen pixels at a time with OpenCV's vector instructions, from weights in
// 1/65536 (so a luma may lie one level from Luma's).
class LumaTables
{
public:
    // colour(luma, blue, green, red) sets the colour of one luma.
    template <class F>
    explicit LumaTables(F colour)
    {
        for (int luma = 0; luma < 256; ++luma) {
            colour(luma, m_blue[luma], m_green[luma], m_red[luma]);
            m_words[luma] =
                m_blue[luma] | (std::uint32_t{m_green[luma]} << 8) | (std::uint32_t{m_red[luma]} << 16);
        }
    }

    // Every pixel takes the colour of its luma.
    void Apply(cv::Mat& pixels) const
    {
        const int columns = pixels.cols;
        if (pixels.channels() == 4)
            ForEachRow(pixels, [&](std::uint8_t* row, int) { Row<4>(row, columns); });
        else if (pixels.channels() == 3)
            ForEachRow(pixels, [&](std::uint8_t* row, int) { Row<3>(row, columns); });
        else
            ForEachColour(pixels, [this](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
                const std::uint8_t luma = Luma(b, g, r);
                b = m_blue[luma];
                g = m_green[luma];
                r = m_red[luma];
            });
    }

private:
    static constexpr unsigned WEIGHT_BLUE = 7471;
    static constexpr unsigned WEIGHT_GREEN = 38470;
    static constexpr unsigned WEIGHT_RED = 19595;

    static unsigned HighHalf(unsigned value, unsigned weight) { return ((value << 8) * weight) >> 16; }

    template <int Channels>
    void Row(std::uint8_t* p, int columns) const
    {
        int x = 0;
#if CV_SIMD128
        alignas(16) std::uint8_t lumas[16];
        alignas(16) std::uint32_t words[16];
        alignas(16) std::uint8_t blues[16];
        alignas(16) std::uint8_t greens[16];
        alignas(16) std::uint8_t reds[16];
        for (; x + 16 <= columns; x += 16) {
            cv::v_uint8x16 b, g, r, a;
            if (Channels == 4)
                cv::v_load_deinterleave(p, b, g, r, a);
            else
                cv::v_load_deinterleave(p, b, g, r);
            cv::v_uint16x8 b16[2], g16[2], r16[2], luma[2];
            cv::v_expand(b, b16[0], b16[1]);
            cv::v_expand(g, g16[0], g16[1]);
            cv::v_expand(r, r16[0], r16[1]);
            for (int half = 0; half < 2; ++half)
                luma[half] =
                    (cv::v_mul_hi(b16[half] << 8, cv::v_setall_u16(WEIGHT_BLUE)) +
                     cv::v_mul_hi(g16[half] << 8, cv::v_setall_u16(WEIGHT_GREEN)) +
                     cv::v_mul_hi(r16[half] << 8, cv::v_setall_u16(WEIGHT_RED)) + cv::v_setall_u16(128)) >>
                    8;
            cv::v_store_aligned(lumas, cv::v_pack(luma[0], luma[1]));
            if (Channels == 4) {
                // Whole pixels from one table, the fourth byte kept.
                for (int i = 0; i < 16; ++i)
                    words[i] = m_words[lumas[i]];
                const cv::v_uint32x4 fourth = cv::v_setall_u32(0xFF000000u);
                for (int quarter = 0; quarter < 4; ++quarter) {
                    std::uint8_t* at = p + quarter * 16;
                    const cv::v_uint32x4 kept = cv::v_reinterpret_as_u32(cv::v_load(at)) & fourth;
                    cv::v_store(at, cv::v_reinterpret_as_u8(kept | cv::v_load_aligned(words + quarter * 4)));
                }
                p += 16 * Channels;
                continue;
            }
            for (int i = 0; i < 16; ++i) {
                blues[i] = m_blue[lumas[i]];
                greens[i] = m_green[lumas[i]];
                reds[i] = m_red[lumas[i]];
            }
            b = cv::v_load_aligned(blues);
            g = cv::v_load_aligned(greens);
            r = cv::v_load_aligned(reds);
            cv::v_store_interleave(p, b, g, r);
            p += 16 * Channels;
        }
#endif
        for (; x < columns; ++x, p += Channels)
            Set(p, static_cast<std::uint8_t>((HighHalf(p[0], WEIGHT_BLUE) + HighHalf(p[1], WEIGHT_GREEN) +
                                              HighHalf(p[2], WEIGHT_RED) + 128) >>
                                             8));
    }

    void Set(std::uint8_t* pixel, std::uint8_t luma) const
    {
        pixel[0] = m_blue[luma];
        pixel[1] = m_green[luma];
        pixel[2] = m_red[luma];
    }

    std::uint8_t m_blue[256];
    std::uint8_t m_green[256];
    std::uint8_t m_red[256];
    // Blue, green and red of each luma in the bytes of a pixel of four (as a little-endian word).
    std::uint32_t m_words[256];
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are read little-endian");
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
