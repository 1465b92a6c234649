#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <MediaCore/Settings/Color.h>

#include <QColor>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {
namespace Color {

// Between Qt colours and the processing colour, by their 8-bit red, green, blue and alpha.
TIRVANEUTIL_EXPORT Proc::Color fromQColor(const QColor& color);
TIRVANEUTIL_EXPORT QColor toQColor(const Proc::Color& color);
TIRVANEUTIL_EXPORT QColor toQColor(const Proc::Color& color, std::uint8_t alpha);

}  // namespace Color
}  // namespace Tirvane
}  // namespace Zelbor
