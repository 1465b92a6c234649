/*
 * Gives a text shape its class name, kind and cloning, and scales its box and font when the frame
 * it sits on changes size. Assignment goes to ShapeInfoT, and Resize lets ShapeInfoBase do its
 * share first.
 */
#include <EditCore/Shapes/TextInfo.h>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace DovizIded {

const std::string TextInfo::CLASS_ID = "TextInfo";

TextInfo::TextInfo(IToolsId::Value tool) : ShapeInfoT(tool) {}

TextInfo::~TextInfo() = default;

ShapeInfoBase& TextInfo::operator=(const ShapeInfoBase& other)
{
    return ShapeInfoT::operator=(other);
}

const std::string& TextInfo::GetClassId() const
{
    return CLASS_ID;
}

ShapeType TextInfo::GetShapeType() const
{
    return ShapeTypeText;
}

ShapeInfoBase::Ptr TextInfo::Clone() const
{
    return ShapeInfoBase::Ptr(new TextInfo(*this));
}

const TextInfo& TextInfo::ToTextInfo() const
{
    return *this;
}

TextInfo& TextInfo::ToTextInfo()
{
    return *this;
}

void TextInfo::Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to)
{
    ShapeInfoBase::Resize(from, to);
    // A source side of zero would be a divisor below, so the text values stay as they are.
    if (from.width == 0 || from.height == 0)
        return;
    const double sx = static_cast<double>(to.width) / from.width;
    const double sy = static_cast<double>(to.height) / from.height;
    m_rendering.width *= sx;
    m_rendering.height *= sy;
    // One font size serves both directions, so it follows the geometric mean: 1000x500 to 2000x500
    // gives sx 2 and sy 1, and size 20 becomes 28. It never drops below 1.
    m_rendering.fontSize =
        std::max(1, static_cast<int>(std::lround(m_rendering.fontSize * std::sqrt(sx * sy))));
}

}  // namespace DovizIded
}  // namespace Zelbor
