/*
 * Implements a shape whose size is held relative to the frame, and corrects that size after the
 * base class has turned or cropped the shape, so that it covers the same number of pixels.
 */
#include <EditCore/Shapes/BalloonInfo.h>

#include "Shapes/ShapeGeometry.h"

namespace Zelbor {
namespace DovizIded {

const std::string BalloonInfo::CLASS_ID = "BalloonInfo";

BalloonInfo::BalloonInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

BalloonInfo::~BalloonInfo() = default;

ShapeInfoBase& BalloonInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& BalloonInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType BalloonInfo::GetShapeType() const
{
    return ShapeTypeBalloon;
}

ShapeInfoBase::Ptr BalloonInfo::Clone() const
{
    return ShapeInfoBase::Ptr(new BalloonInfo(*this));
}

const BalloonInfo& BalloonInfo::ToBalloonInfo() const
{
    return *this;
}

BalloonInfo& BalloonInfo::ToBalloonInfo()
{
    return *this;
}

void BalloonInfo::Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose)
{
    ShapeInfoBase::Transpose(frame, transpose);
    // An even number of quarter turns leaves the sides as they were, and a zero side would cause a
    // division by zero.
    if (ShapeGeometry::QuarterTurns(transpose) % 2 == 0 || frame.width == 0 || frame.height == 0)
        return;
    // The balloon keeps its size in pixels while the frame's sides change places.
    if (m_rendering.IsSized()) {
        // In a 200x100 frame 0.25 is 50 pixels; the turned frame is 100 wide, so the value becomes
        // 0.5.
        m_rendering.relativeWidth *= static_cast<double>(frame.width) / frame.height;
        m_rendering.relativeHeight *= static_cast<double>(frame.height) / frame.width;
    }
}

void BalloonInfo::Crop(const Conf::FrameInfo& frame, const ROI& roi)
{
    ShapeInfoBase::Crop(frame, roi);
    if (roi.width <= 0 || roi.height <= 0 || !m_rendering.IsSized())
        return;
    // Cropping a frame 200 pixels wide to 100 turns 0.25 into 0.5, which is still 50 pixels.
    m_rendering.relativeWidth *= static_cast<double>(frame.width) / roi.width;
    m_rendering.relativeHeight *= static_cast<double>(frame.height) / roi.height;
}

}  // namespace DovizIded
}  // namespace Zelbor
