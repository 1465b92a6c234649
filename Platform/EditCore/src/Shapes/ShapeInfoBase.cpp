/*
 * Holds the state shared by shape records and changes it when the frame is turned, resized or
 * cropped. The centre is kept in fractions of the frame and the size as a scale, so a resize
 * touches just the scale and a crop just the position. Assignment, comparison, writing and reading
 * each list the fields by hand, and a new field has to be added to them together.
 */
#include <EditCore/Shapes/ShapeInfoBase.h>

#include "Shapes/ShapeGeometry.h"

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

namespace {

// Used for both writing and reading, so a changed key no longer matches documents saved before.
const std::string KEY_ID = "Id";
const std::string KEY_STACK_ORDER = "StackOrder";
const std::string KEY_CHANGE_ROLE = "ChangeRole";
const std::string KEY_POSITION_X = "PositionX";
const std::string KEY_POSITION_Y = "PositionY";
const std::string KEY_ANGLE = "Angle";
const std::string KEY_POSITION_FLAG = "PositionFlag";
const std::string KEY_IMAGE_ID = "ImageId";

}  // namespace

ShapeInfoBase::ShapeInfoBase(IToolsId::Value tool) : ToolsId(tool) {}

ShapeInfoBase::~ShapeInfoBase() = default;

// Copies the id too, so the target takes on the identity of the other record.
ShapeInfoBase& ShapeInfoBase::operator=(const ShapeInfoBase& other)
{
    if (&other == this)
        return *this;
    ToolsId::operator=(other);
    InfoTypeBase::operator=(other);
    id = other.id;
    stackOrder = other.stackOrder;
    changeRole = other.changeRole;
    position = other.position;
    scale = other.scale;
    imageId = other.imageId;
    return *this;
}

// Nothing is deleted: the record is marked as not saved, and Remove(false) brings it back.
void ShapeInfoBase::Remove(bool removed)
{
    SetSaved(!removed);
}

// The id is not reset here, nor is the ToolsId part.
void ShapeInfoBase::Reset()
{
    InfoTypeBase::Reset();
    stackOrder = ZValueMin;
    changeRole = 0;
    position = PositionType();
    scale = ScaleType();
    imageId = -1;
}

// Fractions turn without the frame's size. One quarter turn takes (0.25, 0.5) to (0.5, 0.25) and
// adds 90 degrees; three turn an angle of 0 into 270, normalized to -90.
void ShapeInfoBase::Transpose(const Conf::FrameInfo& /*frame*/,
                              const Proc::SettingsEffectTranspose& transpose)
{
    const int turns = ShapeGeometry::QuarterTurns(transpose);
    const Proc::Geometry::Point<double> turned = ShapeGeometry::TurnFraction(position.GetPoint(), turns);
    position.x = turned.x;
    position.y = turned.y;
    position.angle = ShapeGeometry::NormalizeAngle(position.angle + 90.0 * turns);
}

// The factors add up over several resizes by multiplication. From 800 x 600 to 400 x 600, X is
// halved and Y stays.
void ShapeInfoBase::Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to)
{
    if (from.width == 0 || from.height == 0)
        return;
    scale.X *= static_cast<double>(to.width) / from.width;
    scale.Y *= static_cast<double>(to.height) / from.height;
}

// Goes to pixels, moves the origin to the region and divides by its size: x = 0.25 of 800 is 200,
// which is 0 in a region from 200 with width 400, while x = 0 becomes -0.5. Centres outside the
// region are not clamped, and a region larger than the frame works as well.
void ShapeInfoBase::Crop(const Conf::FrameInfo& frame, const ROI& roi)
{
    if (roi.width <= 0 || roi.height <= 0)
        return;
    position.x = (position.x * frame.width - roi.x) / roi.width;
    position.y = (position.y * frame.height - roi.y) / roi.height;
}

// The offset is in fractions of the frame, like the position: 0.1 moves by a tenth of its width or
// height.
void ShapeInfoBase::Shift(const Proc::Geometry::Point<double>& offset)
{
    position.x += offset.x;
    position.y += offset.y;
}

void ShapeInfoBase::MoveTo(const Proc::Geometry::Point<double>& point)
{
    position.x = point.x;
    position.y = point.y;
}

double ShapeInfoBase::ClampStackOrder(double order)
{
    // Tested first because std::clamp would hand a NaN back unchanged.
    if (std::isnan(order))
        return ZValueMin;
    return std::clamp(order, ZValueMin, ZValueMax);
}

void ShapeInfoBase::SerializeBase(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializeToolsId(serializer);
    SerializeInfoType(serializer);
    serializer->WriteInt(KEY_ID, id);
    serializer->WriteDouble(KEY_STACK_ORDER, stackOrder);
    serializer->WriteInt(KEY_CHANGE_ROLE, changeRole);
    serializer->WriteDouble(KEY_POSITION_X, position.x);
    serializer->WriteDouble(KEY_POSITION_Y, position.y);
    serializer->WriteDouble(KEY_ANGLE, position.angle);
    serializer->WriteBool(KEY_POSITION_FLAG, position.flag);
    scale.Serialize(serializer);
    serializer->WriteInt(KEY_IMAGE_ID, imageId);
}

// Each read is given the field's present value as its fallback. The stack order is clamped, so a
// stored value out of range cannot get into the record.
void ShapeInfoBase::DeserializeBase(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializeToolsId(serializer);
    DeserializeInfoType(serializer);
    id = serializer->ReadInt(KEY_ID, id);
    stackOrder = ClampStackOrder(serializer->ReadDouble(KEY_STACK_ORDER, stackOrder));
    changeRole = serializer->ReadInt(KEY_CHANGE_ROLE, changeRole);
    position.x = serializer->ReadDouble(KEY_POSITION_X, position.x);
    position.y = serializer->ReadDouble(KEY_POSITION_Y, position.y);
    position.angle = serializer->ReadDouble(KEY_ANGLE, position.angle);
    position.flag = serializer->ReadBool(KEY_POSITION_FLAG, position.flag);
    scale.Deserialize(serializer);
    imageId = serializer->ReadInt(KEY_IMAGE_ID, imageId);
}

// The stack order may differ by up to 1e-5; ids, role and name have to match exactly.
bool ShapeInfoBase::EqualsBase(const ShapeInfoBase& other) const
{
    return GetCurrentToolID() == other.GetCurrentToolID() &&
           GetPreserveToolIdOnUndo() == other.GetPreserveToolIdOnUndo() && name == other.name &&
           saved == other.saved && id == other.id && std::fabs(stackOrder - other.stackOrder) <= 1e-5 &&
           changeRole == other.changeRole && position == other.position && scale == other.scale &&
           imageId == other.imageId;
}

}  // namespace DovizIded
}  // namespace Zelbor
