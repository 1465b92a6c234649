#pragma once

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// Frames of at least this many bytes are written past the caches by the row passes that may.
constexpr std::size_t STREAMED_FRAME_BYTES = std::size_t{16} << 20;

// Bytes per pixel of the formats whose frames are laid over others a row at a time: packed 8-bit colour of
// three bytes, or of four with alpha last; 0 for others.
int RowBlendBytes(int format);

// n pixels of bytes bytes (RowBlendBytes) of frame moved toward those of over by their mask (out of 255)
// into target, the frame's alpha kept: the bytes of the runtime's blender laying over, with the mask for
// its alpha, onto frame at full opacity keeping the alpha. stream lets target be written past the caches
// (for frames well beyond their size, as a copy of such frames is written), the writes made visible to
// other threads before the call returns.
void LayOverRow(const std::uint8_t* frame, const std::uint8_t* over, const std::uint8_t* mask,
                std::uint8_t* target, int n, int bytes, bool stream);

// LayOverRow with over all of one colour, its first three bytes at colour.
void LayColourOverRow(const std::uint8_t* frame, const std::uint8_t* colour, const std::uint8_t* mask,
                      std::uint8_t* target, int n, int bytes, bool stream);

}  // namespace Proc
}  // namespace Zelbor
