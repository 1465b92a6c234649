#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Exceptions/DovizIdedShapeInfoBadCast.h>
#include <EditCore/Shapes/IRenderingType.h>
#include <EditCore/Shapes/InfoTypeBase.h>
#include <EditCore/Shapes/PositionType.h>
#include <EditCore/Shapes/ROI.h>
#include <EditCore/Shapes/ScaleType.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Tools/ToolsId.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

class ArrowInfo;
class BalloonInfo;
class BorderInfo;
class CollageInfo;
class EllipseInfo;
class ForegroundInfo;
class GroupInfo;
class LassoInfo;
class LineInfo;
class MarkerInfo;
class PixmapInfo;
class RectangleInfo;
class ShapedArrowInfo;
class TextInfo;
class TranscalableImageInfo;

// The kind casts of ShapeInfoBase: the base answers every cast with DovizIdedShapeInfoBadCast carrying
// the call stack and the place of the cast; each record class answers its own cast with itself.
#define ZELBOR_SHAPE_INFO_CAST(Kind)                                            \
    virtual const Kind& To##Kind() const                                        \
    {                                                                           \
        BOOST_THROW_EXCEPTION(::Zelbor::AddStack(DovizIdedShapeInfoBadCast())); \
    }                                                                           \
    virtual Kind& To##Kind()                                                    \
    {                                                                           \
        BOOST_THROW_EXCEPTION(::Zelbor::AddStack(DovizIdedShapeInfoBadCast())); \
    }

// One shape of the document (a text, a balloon, a pasted image, a border, a collage and its cells, a
// lasso selection, the cut-out object, a group of shapes) as the drawer stores it and hands it to the
// tools. The record classes are ShapeInfoT over their rendering settings; ShapeInfo is the handle the
// records travel in.
//
// The fields the tools read and write, with the other names the tools give them:
// - id (shapeId, index): the shape's identifier in the document; NEW_ID asks the drawer for a new shape;
// - saved (visible; InfoTypeBase): the shape is part of the document and shown;
// - the tool part (toolId; ToolsId): the tool that owns the shape;
// - name (PresetID; InfoTypeBase): the preset the shape was made from;
// - stackOrder: the stacking order on the scene, kept within [ZValueMin, ZValueMax];
// - changeRole: in a list of records applied together, 1 for the shape the user changed, 2 for a shape
//   changed along with it, 0 otherwise;
// - position: position.x and position.y (positionX, positionY) the centre as fractions of the frame,
//   position.angle (rotation) in degrees, position.flag;
// - scale: the scale of the shape's picture, "ScaleX" and "ScaleY" left out when 1 (within 1e-5);
// - imageId: the picture the drawer keeps for the shape, -1 for none.
//
// Records compare by kind first: records of two kinds are unequal, without a cast. Assignment takes a
// record of the same kind (std::bad_cast otherwise) and copies every field.
class EDITCORE_EXPORT ShapeInfoBase : public virtual IRefCountable, public ToolsId, public InfoTypeBase
{
public:
    using Ptr = SP<ShapeInfoBase>;
    using ConstPtr = SP<const ShapeInfoBase>;

    static constexpr std::int32_t NEW_ID = -1;

    ~ShapeInfoBase() override;

    // Equal kind, equal base fields and equal rendering settings (reals within 1e-5).
    virtual bool operator==(const ShapeInfoBase& other) const = 0;
    bool operator!=(const ShapeInfoBase& other) const { return !(*this == other); }
    virtual ShapeInfoBase& operator=(const ShapeInfoBase& other);
    virtual ShapeType GetShapeType() const = 0;
    // A new record of the same kind with the same values, holding one reference.
    virtual Ptr Clone() const = 0;
    virtual const IRenderingType& RenderingSettings() const = 0;
    virtual IRenderingType& RenderingSettings() = 0;
    // Marks the shape removed (not saved), or saved again.
    virtual void Remove(bool removed);
    // Every field but the id and the tool part to its default.
    void Reset() override;

    // Geometry. Positions are fractions of the frame and follow the frame; what a kind holds in pixels
    // or in fractions of the frame follows too.
    // A turn of the frame by the transpose's quarter turns clockwise (frame: the frame before the turn).
    virtual void Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose);
    // A change of the frame's size from one size to the other.
    virtual void Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to);
    // The record as it shows in the region roi of the frame.
    virtual void Crop(const Conf::FrameInfo& frame, const ROI& roi);
    // Moves the centre by an offset, in fractions of the frame.
    virtual void Shift(const Proc::Geometry::Point<double>& offset);
    // Moves the centre to a point, in fractions of the frame.
    virtual void MoveTo(const Proc::Geometry::Point<double>& point);

    ZELBOR_SHAPE_INFO_CAST(ArrowInfo)
    ZELBOR_SHAPE_INFO_CAST(BalloonInfo)
    ZELBOR_SHAPE_INFO_CAST(BorderInfo)
    ZELBOR_SHAPE_INFO_CAST(CollageInfo)
    ZELBOR_SHAPE_INFO_CAST(EllipseInfo)
    ZELBOR_SHAPE_INFO_CAST(ForegroundInfo)
    ZELBOR_SHAPE_INFO_CAST(GroupInfo)
    ZELBOR_SHAPE_INFO_CAST(LassoInfo)
    ZELBOR_SHAPE_INFO_CAST(LineInfo)
    ZELBOR_SHAPE_INFO_CAST(MarkerInfo)
    ZELBOR_SHAPE_INFO_CAST(PixmapInfo)
    ZELBOR_SHAPE_INFO_CAST(RectangleInfo)
    ZELBOR_SHAPE_INFO_CAST(ShapedArrowInfo)
    ZELBOR_SHAPE_INFO_CAST(TextInfo)
    ZELBOR_SHAPE_INFO_CAST(TranscalableImageInfo)

    // A stacking order kept within [ZValueMin, ZValueMax].
    static double ClampStackOrder(double stackOrder);

    std::int32_t id = NEW_ID;
    double stackOrder = ZValueMin;
    std::int32_t changeRole = 0;
    PositionType position;
    ScaleType scale;
    std::int32_t imageId = -1;

protected:
    // A new record of the tool.
    explicit ShapeInfoBase(IToolsId::Value tool);
    ShapeInfoBase(const ShapeInfoBase& other) = default;

    // The fields of the base, the tool part included; DeserializeBase keeps the stacking order in range.
    void SerializeBase(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeBase(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsBase(const ShapeInfoBase& other) const;
};

#undef ZELBOR_SHAPE_INFO_CAST

}  // namespace DovizIded
}  // namespace Zelbor
