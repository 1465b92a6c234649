/*
 * Implements a shape made of outlines with whole-number pixel coordinates, and keeps those points
 * in step when the frame is turned, resized or cropped. The base class handles its own part first,
 * then the points of the lassos are changed in place.
 */
#include <EditCore/Shapes/LassoInfo.h>

#include "Shapes/ShapeGeometry.h"

#include <cmath>

namespace Zelbor {
namespace DovizIded {

const std::string LassoInfo::CLASS_ID = "LassoInfo";

LassoInfo::LassoInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

LassoInfo::~LassoInfo() = default;

ShapeInfoBase& LassoInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& LassoInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType LassoInfo::GetShapeType() const
{
    return ShapeTypeLasso;
}

ShapeInfoBase::Ptr LassoInfo::Clone() const
{
    return ShapeInfoBase::Ptr(new LassoInfo(*this));
}

const LassoInfo& LassoInfo::ToLassoInfo() const
{
    return *this;
}

LassoInfo& LassoInfo::ToLassoInfo()
{
    return *this;
}

void LassoInfo::Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose)
{
    ShapeInfoBase::Transpose(frame, transpose);
    const int turns = ShapeGeometry::QuarterTurns(transpose);
    for (LassoInfoDetails::Lasso& lasso : m_rendering.lassos) {
        for (LassoInfoDetails::Point& point : lasso.points) {
            // The point is turned as a pair, because a quarter turn mixes x and y; both results
            // are taken before either field is overwritten.
            const Proc::Geometry::Point<int> turned =
                ShapeGeometry::TurnPixel({point.x, point.y}, frame, turns);
            point.x = turned.x;
            point.y = turned.y;
        }
    }
}

void LassoInfo::Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to)
{
    ShapeInfoBase::Resize(from, to);
    // A zero side gives no scale, so the points stay as they are.
    if (from.width == 0 || from.height == 0)
        return;
    const double sx = static_cast<double>(to.width) / from.width;
    const double sy = static_cast<double>(to.height) / from.height;
    for (LassoInfoDetails::Lasso& lasso : m_rendering.lassos) {
        for (LassoInfoDetails::Point& point : lasso.points) {
            // Rounds to the nearest pixel, halves away from zero: going from 200 to 100 wide, x =
            // 25 gives 12.5 and becomes 13. A plain cast would cut it to 12.
            point.x = static_cast<int>(std::lround(point.x * sx));
            point.y = static_cast<int>(std::lround(point.y * sy));
        }
    }
}

void LassoInfo::Crop(const Conf::FrameInfo& frame, const ROI& roi)
{
    ShapeInfoBase::Crop(frame, roi);
    for (LassoInfoDetails::Lasso& lasso : m_rendering.lassos) {
        for (LassoInfoDetails::Point& point : lasso.points) {
            // The top left corner of the region becomes the new origin. With roi.x = 30, x = 50
            // becomes 20 and x = 10 becomes -20; points outside the region are kept.
            point.x -= roi.x;
            point.y -= roi.y;
        }
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
