#pragma once

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RudidUtil {

// The Exif orientation of the photo (Exif image tag Orientation, read like std::stoi); 0 when there is
// no metadata, no tag, or no number at the start of its text. Never throws.
int GetOrientation(const SP<Proc::IImageMetadata>& metadata);

// Whether turning a picture of that orientation upright exchanges its width and height (5 to 8).
bool SwapsSides(int orientation);

// Turns the frame upright by the metadata's orientation: the mirror first, then the quarter turns, each
// by an effect of the runtime. The metadata is not changed. Errors of the effects pass.
void PrepareOrientation(Core::PerformanceTimer& timer, SP<Proc::IDataVideo>& frame,
                        const SP<Proc::IImageMetadata>& metadata);

// Writes the dots per inch of the codec description into the metadata's Exif XResolution and
// YResolution ("300/1"), and the unit pixels per inch when either was written. Errors of the metadata
// pass.
void PrepareResolution(const SP<const Conf::IFormatCodecVideo>& codec,
                       const SP<Proc::IImageMetadata>& metadata);

}  // namespace RudidUtil
}  // namespace Zelbor
