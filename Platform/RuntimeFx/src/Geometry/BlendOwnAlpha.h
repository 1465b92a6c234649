#pragma once

#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace BlendOwnAlpha {

// Moves count bytes of packed four-byte pixels of target toward those of source at full opacity, each
// pixel by the alpha byte of the source pixel itself (at alphaByte), every byte but the alpha byte, which
// keeps the target's: the bytes of the blender's integer rule at full opacity. Works in whole vectors of
// the widest kind the processor runs and returns the bytes done; the caller blends the rest.
int Full(std::uint8_t* target, const std::uint8_t* source, int count, int alphaByte);

// The same built for AVX2 (BlendOwnAlphaAvx2.cpp), called by Full when the processor runs it.
namespace Avx2 {
int Full(std::uint8_t* target, const std::uint8_t* source, int count, int alphaByte);
}  // namespace Avx2

}  // namespace BlendOwnAlpha
}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
