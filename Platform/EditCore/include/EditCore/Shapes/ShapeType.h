#pragma once

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The kinds of shape records, one bit each, so that a set of kinds is a mask (GetShapes of the drawer
// takes one). The line, arrow, ellipse, rectangle, marker and shaped-arrow kinds have their bit and
// their cast but no record class in this system.
enum ShapeType : std::int32_t
{
    ShapeTypeNone = 0,
    ShapeTypeText = 0x1,
    ShapeTypeArrow = 0x2,
    ShapeTypeEllipse = 0x4,
    ShapeTypeLine = 0x8,
    ShapeTypeMarker = 0x10,
    ShapeTypeRectangle = 0x20,
    ShapeTypeShapedArrow = 0x40,
    ShapeTypePixmap = 0x80,
    ShapeTypeForeground = 0x100,
    ShapeTypeBalloon = 0x200,
    ShapeTypeLasso = 0x400,
    ShapeTypeGroup = 0x800,
    ShapeTypeBorder = 0x1000,
    ShapeTypeCollage = 0x2000,
    ShapeTypeTranscalableImage = 0x4000,
};

// Masks of shape kinds.
namespace ShapeTypeMask {
// Every kind.
constexpr std::int32_t ALL = 0x7fff;
// What the text tool shows and removes: texts, balloons and groups of them.
constexpr std::int32_t TEXT_TOOL = ShapeTypeText | ShapeTypeBalloon | ShapeTypeGroup;
}  // namespace ShapeTypeMask

}  // namespace DovizIded
}  // namespace Zelbor
