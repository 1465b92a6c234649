/*
 * Turns the qualified text of one position into its enum value through a hash built on the first
 * call.
 */
#include <TirvanePluginsInt/Position.h>

#include <QHash>

namespace Zelbor {
namespace Tirvane {

Position PositionFromString(const QString& text)
{
    static const QHash<QString, Position> s_posToStr = {
        {QStringLiteral("Position::None"), Position::None},
        {QStringLiteral("Position::Bottom"), Position::Bottom},
        {QStringLiteral("Position::Top"), Position::Top},
        {QStringLiteral("Position::Left"), Position::Left},
        {QStringLiteral("Position::Right"), Position::Right},
    };
    // None answers both "Position::None" and unknown text, so a caller can't tell them apart.
    return s_posToStr.value(text, Position::None);
}

}  // namespace Tirvane
}  // namespace Zelbor
