#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QObject;
class QStyle;

namespace Zelbor {
namespace Tirvane {

// The base style of the custom style.
enum class StyleMode : int
{
    Default = 0,  // the platform's default style
    Fusion = 1,
    Windows = 2,
    Macintosh = 3,
};

// A new proxy style over the base style of the mode ("Windows" for a value outside the enumeration),
// owned by the parent. It never underlines mnemonics, and a left click on a slider groove moves the
// handle straight to the click. The application installs it once at start with mode Fusion.
TIRVANEUTIL_EXPORT QStyle* CreateCustomStyle(QObject* parent, StyleMode mode);

}  // namespace Tirvane
}  // namespace Zelbor
