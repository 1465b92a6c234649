#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QColor>
#include <QRectF>
#include <QRegion>

namespace Zelbor {
namespace Tirvane {

// A scene item that may lie partly outside the canvas: the scene grows the image background to hold it.
class TIRVANEUTIL_EXPORT ITransBoundable
{
public:
    virtual ~ITransBoundable();

    // The colour of the margin the item adds around the canvas.
    virtual QColor GetPadColor() const = 0;
    // True when the item lies wholly on the canvas.
    virtual bool IsInside() const = 0;
    virtual bool HasRegion() const = 0;
    // Where the canvas border is to be dashed over the item, in scene coordinates.
    virtual QRegion GetRegion() const = 0;
    // The item's transformed bounds in scene coordinates.
    virtual QRectF GetTransBoundRect() const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
