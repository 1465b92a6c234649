#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QFrame;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// The sunken horizontal line that separates the groups of a panel, named for the style sheets and tests.
TIRVANEUTIL_EXPORT QFrame* HorizontalLine(QWidget* parent, const char* name);

}  // namespace Tirvane
}  // namespace Zelbor
