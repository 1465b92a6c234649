#pragma once

#include <NetFx/NetFxExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <cstddef>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {

// Writes a model's output into plane 0 of target (GRAY8 for one channel, BGR24 for three): each value
// times 255, truncated toward zero and clamped to 0..255. One channel fills the plane row by row; three
// are planar (planeSize values each) and plane 0 lands in the third byte of each pixel, plane 2 in the
// first. Throws EffectException for an output shorter than the target needs and for other channel
// counts.
NETFX_EXPORT void ConvertOutput(const std::vector<float>& output, IDataVideo& target, std::size_t planeSize,
                                int channels);

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
