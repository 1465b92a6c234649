#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPoint>

namespace Zelbor {
namespace Tirvane {

// The owner of an outline's selection: it receives the outline's scene points one by one and tells
// where the pointer is with respect to its current selection (which chooses the cursor).
class TIRVANEDRAWINGTOOLS_EXPORT IDrawingToolSelectArea
{
public:
    // GetAreaPlace codes.
    static constexpr int AREA_NO_SELECTION = 8;
    static constexpr int AREA_OUTSIDE = -2;
    static constexpr int AREA_INSIDE = -1;

    virtual ~IDrawingToolSelectArea();

    virtual void HandlePointFirst(const QPoint& point) = 0;
    virtual void HandlePoint(const QPoint& point) = 0;
    // The outline ends here: the first point again for a closed outline, (-1, -1) for a cancelled one.
    virtual void HandlePointLast(const QPoint& point) = 0;
    virtual int GetAreaPlace() const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
