#pragma once

#include "Render/EffectRunner.h"

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// Renders the mask blender (SettingsEffectMaskBlender, carried by EffectsPackageWithBrushSettings) for the
// document: out = pre + (Effects(pre) - pre) * w / 255 per pixel, where pre = PreEffects(frame) on the
// whole image and w the blender's weight of the pixel.
//
// The weight of a pixel is w = L / 255 * m / 255 * s / 255 * 255 (rounded), with L the blender's
// EffectLevel() (its Level, or 255 - Level when the level weighs the source) and
// - m, the selection weight: 255 everywhere without UseSelection. With UseSelection and a selection that
//   is null or holds no mark (every byte 0): 255 everywhere with WholeImageWithoutSelection, else 0
//   everywhere. Otherwise, for SelectionIndex -1, the selection byte where it holds a plain value (above
//   4) and 255 where it holds one of the index marks 1 to 4 (0 stays 0); for SelectionIndex k, 255 where
//   the byte equals k and 0 elsewhere. A selection of another size than the frame is scaled to it by the
//   nearest byte (marks stay marks).
// - s, the shape mask: its Foreground everywhere when ShapeMask.IsForegroundOnly(); its Background
//   everywhere when it has no area (IsBackgroundOnly); otherwise rasterised at the pixel centres through
//   ShapeMask.GetNormalizer: r = sqrt(u^2 + v^2) for an ellipse (Shape 0 and 1), r = max(|u|, |v|) for a
//   rectangle (Shape 2 and 3); Foreground where r <= 1, Background where r >= max(1, Threshold), linear
//   in r in between.
class EDITCORE_EXPORT MaskBlender
{
public:
    // A stage for EffectRunner::SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, ...). It owns its inner
    // runners (one for PreEffects, one for Effects) so that the runtime effects keep their settings caches
    // from one call to the next; one run at a time per stage object, as EffectRunner. The stage takes the
    // context's selection mask as the document's selection. A weight of 0 everywhere gives pre without
    // running Effects, 255 everywhere gives Effects(pre). When every blended effect is per-pixel and the
    // frame is packed, copying, effects and blend run in one pass over bands of rows, so that every row is
    // read and written once.
    static EffectRunner::CoreStage Stage();

    // The weights (CV_8UC1, width x height) of a blender for a frame of that size, or an empty matrix when
    // the weight is the same everywhere; uniform is then set to it (0 to 255).
    static cv::Mat Weights(const SettingsEffectMaskBlender& blender, const SP<Proc::IDataVideo>& selection,
                           std::uint32_t width, std::uint32_t height, int& uniform);

    // In place: result = source + (result - source) * w / 255 per pixel and per channel (alpha included),
    // rounded, bands of rows in parallel. w is the pixel's weight, or uniform when weights is empty.
    // Takes packed formats and planar formats whose planes have the frame's size (any format with uniform
    // weights); result and source have one format and size, weights the frame's size. EffectException
    // otherwise.
    static void Lerp(Proc::IDataVideo& result, const Proc::IDataVideo& source, const cv::Mat& weights,
                     int uniform);
};

}  // namespace DovizIded
}  // namespace Zelbor
