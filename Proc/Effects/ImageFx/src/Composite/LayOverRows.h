#pragma once

#include <cstdint>

namespace Zelbor {
namespace Proc {

// Bytes per pixel of the formats whose frames are laid over others a row at a time: packed 8-bit colour of
// three bytes, or of four with alpha last; 0 for others.
int RowBlendBytes(int format);

// n pixels of bytes bytes (RowBlendBytes) of frame moved toward those of over by their mask (out of 255)
// into target, the frame's alpha kept: the bytes of the runtime's blender laying over, with the mask for
// its alpha, onto frame at full opacity keeping the alpha.
void LayOverRow(const std::uint8_t* frame, const std::uint8_t* over, const std::uint8_t* mask,
                std::uint8_t* target, int n, int bytes);

}  // namespace Proc
}  // namespace Zelbor
