/*
 * Carries a shape record through the effects of a step that change the frame's geometry. Follow
 * reduces the effects to a list of moves, clones the record and applies the moves to the clone in
 * order, keeping in a local frame size what the picture measures before each one. Turns, crops and
 * resizes go through the record's own virtual-style operations, while mirrors and free turns
 * rewrite the positions of the record and its group members here. Positions are fractions of the
 * frame, so each move must be given the size that holds at that point, not the first or the last
 * size.
 */
#include "Shapes/ShapeFollowing.h"

#include "Shapes/ShapeGeometry.h"

#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/RotateSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Zelbor {
namespace DovizIded {

namespace {

constexpr double PI = 3.14159265358979323846;
// Sizes are rounded up unless they lie this close below a whole pixel (as the turn effect does).
constexpr double SIZE_TOLERANCE = 1e-6;

// Copies the frame description and replaces its size, with each side at least 1. The sizes are
// later divisors for fractional positions, so a side of 0 must not get into the chain.
Conf::FrameInfo Sized(const Conf::FrameInfo& frame, std::int64_t width, std::int64_t height)
{
    Conf::FrameInfo sized = frame;
    sized.width = static_cast<std::uint32_t>(std::max<std::int64_t>(1, width));
    sized.height = static_cast<std::uint32_t>(std::max<std::int64_t>(1, height));
    return sized;
}

// An effect that moves pixels, with what it needs to be followed.
struct Move
{
    // The pointers refer to effects owned by the EffectsSettings, so a Move must not outlive it.
    const TransposeSettings* transpose = nullptr;
    const FlipSettings* flip = nullptr;
    const CropSettings* crop = nullptr;
    const ResizeSettings* resize = nullptr;
    const RotateSettings* rotate = nullptr;

    // The effect gives a size that only the frame it makes tells.
    bool SizeFromResult() const
    {
        // The size is known beforehand when the mode is an exact fit with both sides positive and
        // both marked exact. Any other combination makes Follow work the target back from the
        // final frame.
        if (resize != nullptr) {
            const Proc::SettingsResizer& s = resize->GetSettings();
            return !(s.Mode == Proc::SettingsResizer::MODE_SIZE &&
                     s.Fit == Proc::SettingsResizer::FIT_EXACT && s.Width > 0 && s.Height > 0 &&
                     s.ExactWidth && s.ExactHeight);
        }
        return false;
    }
    // The effect changes the frame's size other than by swapping its sides.
    bool Reshapes() const
    {
        // A rotation with AutoCrop keeps the frame's size and so does not count here.
        return crop != nullptr || resize != nullptr || (rotate != nullptr && !rotate->GetSettings().AutoCrop);
    }
};

// Keeps the order of the effects, which matters because a crop before a turn cuts another region
// than one after it. Null and empty effects and those of other kinds are dropped.
std::vector<Move> MovesOf(const EffectsSettings& effects)
{
    std::vector<Move> moves;
    for (const IEffectSettings::Ptr& effect : effects.GetEffects()) {
        if (!effect || effect->IsEmpty())
            continue;
        Move move;
        move.transpose = dynamic_cast<const TransposeSettings*>(effect.get());
        move.flip = dynamic_cast<const FlipSettings*>(effect.get());
        move.crop = dynamic_cast<const CropSettings*>(effect.get());
        move.resize = dynamic_cast<const ResizeSettings*>(effect.get());
        move.rotate = dynamic_cast<const RotateSettings*>(effect.get());
        if (move.transpose || move.flip || move.crop || move.resize || move.rotate)
            moves.push_back(move);
    }
    return moves;
}

// Visits the record first, then its children depth first, skipping empty handles. TurnAbout walks
// the same record twice and matches positions by index, so this order has to stay the same from
// one walk to the next.
void ForEachMember(ShapeInfoBase& record, const std::function<void(ShapeInfoBase&)>& change)
{
    change(record);
    if (record.GetShapeType() != ShapeTypeGroup)
        return;
    for (ShapeInfo& child : record.ToGroupInfo().RenderingSettings().children) {
        if (!child.IsEmpty())
            ForEachMember(*child, change);
    }
}

// The turn of a frame's picture by degrees clockwise, enlarged by scale, from the centre of a frame of size
// from to the centre of one of size to.
void TurnAbout(ShapeInfoBase& record, const Conf::FrameInfo& from, const Conf::FrameInfo& to, double degrees,
               double scale)
{
    // The rotation is done in pixels, because fractions of a frame that is not square would
    // distort it. For example, the point (0.75, 0.5) of a 200 x 100 frame turned by 90 degrees
    // into 100 x 200 has dx = 50 and dy = 0, giving x = (50 + 0) / 100 = 0.5 and y = (100 + 50) /
    // 200 = 0.75.
    const double radians = degrees * PI / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The new positions are computed from the untouched record and set aside, since the Crop and
    // Resize below change positions as well.
    std::vector<PositionType> placed;
    ForEachMember(record, [&](ShapeInfoBase& member) {
        const double dx = member.position.x * from.width - from.width / 2.0;
        const double dy = member.position.y * from.height - from.height / 2.0;
        PositionType position = member.position;
        position.x = (to.width / 2.0 + scale * (c * dx - s * dy)) / to.width;
        position.y = (to.height / 2.0 + scale * (s * dx + c * dy)) / to.height;
        position.angle = ShapeGeometry::NormalizeAngle(member.position.angle + degrees);
        placed.push_back(position);
    });
    // What a kind keeps in fractions of the frame keeps its size in pixels: the new frame is the old one's
    // middle region (larger or smaller than it), and an enlarged picture is a frame grown by scale of which
    // the middle is kept.
    const auto middle = [](const Conf::FrameInfo& frame, const Conf::FrameInfo& part) {
        // The offsets turn negative where the part is larger than the frame: the middle of 200 x
        // 100 for a part of 100 x 200 starts at (50, -50). The subtraction is done in 64 bits
        // because the sizes are unsigned.
        ROI roi;
        roi.x = static_cast<std::int32_t>((static_cast<std::int64_t>(frame.width) - part.width) / 2);
        roi.y = static_cast<std::int32_t>((static_cast<std::int64_t>(frame.height) - part.height) / 2);
        roi.width = static_cast<std::int32_t>(part.width);
        roi.height = static_cast<std::int32_t>(part.height);
        return roi;
    };
    if (from.width != to.width || from.height != to.height)
        record.Crop(from, middle(from, to));
    // With scale 1.5 a 400 x 300 frame grows to 600 x 450, and the region kept is 400 x 300 from
    // (100, 75). The shape ends up 1.5 times as large in a frame of the old size.
    if (std::fabs(scale - 1.0) > 1e-9) {
        const Conf::FrameInfo grown =
            Sized(to, std::llround(to.width * scale), std::llround(to.height * scale));
        record.Resize(to, grown);
        record.Crop(grown, middle(grown, to));
    }
    // Written last, so that the rotated positions replace what Crop and Resize made of them. The
    // index is valid as long as those two leave the number and order of the group members alone.
    std::size_t i = 0;
    ForEachMember(record, [&](ShapeInfoBase& member) { member.position = placed[i++]; });
}

}  // namespace

// Goes by the kind of the effects and their IsEmpty; no geometry is calculated here.
bool ShapeFollowing::MovesPixels(const EffectsSettings& effects)
{
    return !MovesOf(effects).empty();
}

// Children of a group are mirrored like the group itself, as their positions are fractions of the
// frame too. An angle of 30 becomes -30 with one mirror; with both it becomes 210, normalized to
// -150.
void ShapeFollowing::Flip(ShapeInfoBase& record, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical)
        return;
    ForEachMember(record, [&](ShapeInfoBase& member) {
        if (horizontal)
            member.position.x = 1.0 - member.position.x;
        if (vertical)
            member.position.y = 1.0 - member.position.y;
        // A mirror reverses the turn; both mirrors are a half turn.
        member.position.angle = horizontal && vertical
                                    ? ShapeGeometry::NormalizeAngle(member.position.angle + 180.0)
                                    : ShapeGeometry::NormalizeAngle(-member.position.angle);
    });
}

// Both sizes given to TurnAbout are the same, so its crop for a changed frame is skipped and just
// the scale affects the shape's size.
void ShapeFollowing::Turn(ShapeInfoBase& record, const Conf::FrameInfo& frame, double degrees, double scale)
{
    TurnAbout(record, frame, frame, degrees, scale);
}

ShapeInfoBase::Ptr ShapeFollowing::Follow(const ShapeInfoBase& record, const EffectsSettings& effects,
                                          const Conf::FrameInfo& from, const Conf::FrameInfo& to)
{
    const std::vector<Move> moves = MovesOf(effects);
    // The sizes are divided by and reduced by 1 further down, so a zero side ends here.
    if (moves.empty() || from.width == 0 || from.height == 0 || to.width == 0 || to.height == 0)
        return nullptr;
    // The moves work on a copy; where a later move cannot be followed, the half-moved copy is
    // dropped and the caller's record is unchanged.
    const ShapeInfoBase::Ptr followed = record.Clone();
    Conf::FrameInfo frame = from;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        if (move.transpose != nullptr) {
            // The record gets the frame as it was before the turn; the sides are swapped
            // afterwards, and just for an odd number of quarter turns.
            followed->Transpose(frame, move.transpose->GetSettings());
            if (ShapeGeometry::QuarterTurns(move.transpose->GetSettings()) % 2 != 0)
                frame = Sized(frame, frame.height, frame.width);
        } else if (move.flip != nullptr) {
            Flip(*followed, move.flip->GetSettings().Horizontal, move.flip->GetSettings().Vertical);
        } else if (move.crop != nullptr) {
            const Proc::SettingsEffectCrop& crop = move.crop->GetSettings();
            ROI roi;
            // The start is held inside the frame, which leaves at least one pixel and keeps the
            // unsigned subtraction below from wrapping. In a frame 100 wide, X = 150 and Width =
            // 50 become x = 99 and width 1.
            roi.x = static_cast<std::int32_t>(std::min<std::uint32_t>(crop.X, frame.width - 1));
            roi.y = static_cast<std::int32_t>(std::min<std::uint32_t>(crop.Y, frame.height - 1));
            roi.width = static_cast<std::int32_t>(
                std::max<std::int64_t>(1, std::min<std::int64_t>(crop.Width, frame.width - roi.x)));
            roi.height = static_cast<std::int32_t>(
                std::max<std::int64_t>(1, std::min<std::int64_t>(crop.Height, frame.height - roi.y)));
            followed->Crop(frame, roi);
            frame = Sized(frame, roi.width, roi.height);
        } else if (move.resize != nullptr) {
            Conf::FrameInfo target;
            if (!move.SizeFromResult()) {
                target = Sized(frame, move.resize->GetSettings().Width, move.resize->GetSettings().Height);
            } else {
                // Only the result tells the size: the effects after this one may only turn and flip.
                bool swapped = false;
                // Works back from the final size to the size right after this resize. If the
                // result is 300 x 400 and one quarter turn follows, the target is 400 x 300; a
                // second quarter turn swaps it back. A later crop, resize or rotation without
                // AutoCrop hides the size, so following is given up.
                for (std::size_t j = i + 1; j < moves.size(); ++j) {
                    if (moves[j].Reshapes())
                        return nullptr;
                    if (moves[j].transpose != nullptr &&
                        ShapeGeometry::QuarterTurns(moves[j].transpose->GetSettings()) % 2 != 0)
                        swapped = !swapped;
                }
                target = swapped ? Sized(to, to.height, to.width) : to;
            }
            followed->Resize(frame, target);
            frame = target;
        } else if (move.rotate != nullptr) {
            const Proc::SettingsEffectRotate& rotate = move.rotate->GetSettings();
            if (!std::isfinite(rotate.Angle))
                return nullptr;
            const double radians = rotate.Angle * PI / 180.0;
            const double c = std::fabs(std::cos(radians));
            const double s = std::fabs(std::sin(radians));
            const double w = frame.width;
            const double h = frame.height;
            if (rotate.AutoCrop) {
                // The scale is the smallest enlargement with which the turned picture still covers
                // the whole frame. For 400 x 200 turned by 30 degrees it is 0.866 + 0.5 * 2 =
                // 1.866.
                TurnAbout(*followed, frame, frame, rotate.Angle, c + s * std::max(w / h, h / w));
            } else {
                // The new frame is the box around the turned picture: 400 x 300 at 30 degrees
                // gives 496.41 and 459.81, rounded up to 497 x 460. Subtracting the tolerance
                // keeps rounding noise from adding a pixel, so 300.0000004 stays 300.
                const Conf::FrameInfo turned =
                    Sized(frame, static_cast<std::int64_t>(std::ceil(w * c + h * s - SIZE_TOLERANCE)),
                          static_cast<std::int64_t>(std::ceil(w * s + h * c - SIZE_TOLERANCE)));
                TurnAbout(*followed, frame, turned, rotate.Angle, 1.0);
                frame = turned;
            }
        }
    }
    // A difference is logged and nothing more: the record is returned with its positions relative
    // to the calculated size.
    if (frame.width != to.width || frame.height != to.height) {
        LOG(WARNING) << "The shapes followed the photo to " << frame.width << " x " << frame.height
                     << " pixels, the photo is " << to.width << " x " << to.height;
    }
    return followed;
}

}  // namespace DovizIded
}  // namespace Zelbor
