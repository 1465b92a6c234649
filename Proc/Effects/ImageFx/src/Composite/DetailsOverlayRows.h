#pragma once

#include <cstdint>

namespace Zelbor {
namespace Proc {

// The details enhancement's last pass over packed four-byte pixels: each pixel shifted by the change of
// its luma, lifted through the gamma curve, and the unprocessed pixel laid over the result through the
// mid-tone weight of its luma. The kernel is picked once: 512-bit byte-permute vectors when the processor
// runs them (Kernels/CpuDispatch.h), else one pixel at a time, the same bytes either way.
namespace DetailsOverlayRows {

// The pass's tables and how it treats alpha: overBlack works translucent pixels laid over black and
// gives opaque pixels, else the alpha byte is kept.
struct Pass
{
    const std::uint8_t* curve = nullptr;     // 256 levels
    const std::uint8_t* midTones = nullptr;  // 256 levels
    bool overBlack = false;
};

// One row of width pixels: in, their luma bytes and equalised luma bytes, to out.
using Kernel = void (*)(const Pass& pass, const std::uint8_t* in, const std::uint8_t* luma,
                        const std::uint8_t* equalized, std::uint32_t width, std::uint8_t* out);

// The row, one pixel at a time.
void Scalar(const Pass& pass, const std::uint8_t* in, const std::uint8_t* luma, const std::uint8_t* equalized,
            std::uint32_t width, std::uint8_t* out);

// The row in 512-bit vectors; built and called only where the processor has AVX-512 VBMI.
void Avx512(const Pass& pass, const std::uint8_t* in, const std::uint8_t* luma, const std::uint8_t* equalized,
            std::uint32_t width, std::uint8_t* out);

// The kernel for this processor.
Kernel Pick();

}  // namespace DetailsOverlayRows
}  // namespace Proc
}  // namespace Zelbor
