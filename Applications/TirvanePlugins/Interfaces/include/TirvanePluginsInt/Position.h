#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// Where a tip is placed against its anchor. The values are bits; callers that accept several positions
// combine them with bitwise or.
enum class Position : int
{
    None = 0,
    Bottom = 1,
    Top = 2,
    Left = 4,
    Right = 8,
};

constexpr Position operator|(Position a, Position b)
{
    return static_cast<Position>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr Position operator&(Position a, Position b)
{
    return static_cast<Position>(static_cast<int>(a) & static_cast<int>(b));
}

// The position one name stands for, "Position::Top" for instance, compared exactly (case and blanks
// count); any other text gives Position::None. A caller with a combined text splits it, trims each name
// and combines the results.
TIRVANEPLUGINSINT_EXPORT Position PositionFromString(const QString& text);

}  // namespace Tirvane
}  // namespace Zelbor
