#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QRect>
#include <QRegion>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// An element the window dimmer leaves undimmed: where it is and what of it shows, in the coordinates of
// the given widget.
class TIRVANEUTIL_EXPORT IRectItem
{
public:
    virtual QRect GetRectInParentCoords(QWidget* target) const = 0;
    virtual QRegion GetVisibleRegionInParentCoords(QWidget* target) const = 0;
    virtual ~IRectItem();
};

}  // namespace Tirvane
}  // namespace Zelbor
