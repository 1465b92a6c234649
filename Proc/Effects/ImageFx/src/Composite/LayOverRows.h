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

// LayOverRow with over all of one colour, its first three bytes at colour. stream writes target past the
// caches (for frames well beyond their size, as a copy of such frames writes), the writes made visible to
// other threads before the call returns.
void LayColourOverRow(const std::uint8_t* frame, const std::uint8_t* colour, const std::uint8_t* mask,
                      std::uint8_t* target, int n, int bytes, bool stream);

}  // namespace Proc
}  // namespace Zelbor
