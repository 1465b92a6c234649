#pragma once

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <opencv2/core/hal/intrin.hpp>

#include <array>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// The curves a runtime effect draws through the blue, green and red bytes of a BGRA frame, read off by
// running it over a ramp of the 256 grey levels, so that a fused pass applies exactly what the effect
// would for an effect that maps each channel on its own. Curves that all shift the bytes by one amount
// (limited to 0..255) are applied to vectors by saturating arithmetic.
class ByteCurve
{
public:
    // The curve of the effect as it is set now; throws what the effect throws.
    static ByteCurve Of(IOneInputEffectVideo& effect, const IFactoryDataVideo& frames);

    std::uint8_t Blue(std::uint8_t value) const { return m_tables[0][value]; }
    std::uint8_t Green(std::uint8_t value) const { return m_tables[1][value]; }
    std::uint8_t Red(std::uint8_t value) const { return m_tables[2][value]; }

    // Whether the curves shift every byte of each channel by one amount (up to the limits).
    bool IsShift() const { return m_isShift; }

#if CV_SIMD
    // The curve on a vector of bytes; only for a shift.
    cv::v_uint8 Shifted(const cv::v_uint8& bytes) const
    {
        return m_shift >= 0 ? bytes + cv::vx_setall_u8(static_cast<std::uint8_t>(m_shift))
                            : bytes - cv::vx_setall_u8(static_cast<std::uint8_t>(-m_shift));
    }
#endif

private:
    std::array<std::uint8_t, 256> m_tables[3]{};  // blue, green, red
    bool m_isShift = false;
    int m_shift = 0;
};

}  // namespace Proc
}  // namespace Zelbor
