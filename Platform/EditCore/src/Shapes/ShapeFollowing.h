#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Shapes/ShapeInfoBase.h>
#include <EditCore/Shapes/ShapeType.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// Shapes that lie on the photo (texts, balloons, pasted pictures, drawn figures and their groups) follow
// the photo when a step turns, flips, crops, resizes or straightens it: the same part of the picture stays
// under them, turned with it. The cut-out object, the border, the collage and the selection's outlines
// belong to the frame itself and stay as they are.
class EDITCORE_EXPORT ShapeFollowing
{
public:
    // The kinds of shape that follow the photo.
    static constexpr std::int32_t FOLLOWING = ShapeTypeText | ShapeTypeArrow | ShapeTypeEllipse |
                                              ShapeTypeLine | ShapeTypeMarker | ShapeTypeRectangle |
                                              ShapeTypeShapedArrow | ShapeTypePixmap | ShapeTypeBalloon |
                                              ShapeTypeGroup | ShapeTypeTranscalableImage;

    // The effects change where the photo's pixels lie (a turn, flip, crop, resize or straightening).
    static bool MovesPixels(const EffectsSettings& effects);

    // A copy of the record after a frame of size from went through the effects and came out of size to;
    // null when the effects move no pixel or their geometry cannot be followed.
    static ShapeInfoBase::Ptr Follow(const ShapeInfoBase& record, const EffectsSettings& effects,
                                     const Conf::FrameInfo& from, const Conf::FrameInfo& to);

    // A mirror of the frame: horizontal swaps left and right, vertical top and bottom. The shape keeps
    // reading the right way round: its centre is mirrored and its turn reversed.
    static void Flip(ShapeInfoBase& record, bool horizontal, bool vertical);
    // A turn of the frame by degrees clockwise about its centre, with the picture enlarged by scale about
    // the centre and the frame keeping its size (a straightening).
    static void Turn(ShapeInfoBase& record, const Conf::FrameInfo& frame, double degrees, double scale);
};

}  // namespace DovizIded
}  // namespace Zelbor
