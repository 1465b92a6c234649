/*
 * Converts colours between the processing type and QColor, channel by channel, with alpha kept or
 * replaced by the caller's.
 */
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

namespace Zelbor {
namespace Tirvane {
namespace Color {

Proc::Color fromQColor(const QColor& color)
{
    // A QColor may be held as HSV or CMYK; the channels are read from its RGB form.
    const QColor rgb = color.toRgb();
    return Proc::Color(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                       static_cast<std::uint8_t>(rgb.blue()), static_cast<std::uint8_t>(rgb.alpha()));
}

QColor toQColor(const Proc::Color& color)
{
    return QColor(color.r, color.g, color.b, color.a);
}

QColor toQColor(const Proc::Color& color, std::uint8_t alpha)
{
    return QColor(color.r, color.g, color.b, alpha);
}

}  // namespace Color
}  // namespace Tirvane
}  // namespace Zelbor
