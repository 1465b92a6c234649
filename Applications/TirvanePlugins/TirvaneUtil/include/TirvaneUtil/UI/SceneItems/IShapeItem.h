#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Shapes/ShapeInfoBase.h>

namespace Zelbor {
namespace Tirvane {

// An item that draws one shape record.
class TIRVANEUTIL_EXPORT IShapeItem
{
public:
    virtual void Setup(const DovizIded::ShapeInfoBase& record) = 0;
    // Grows the drawing by delta (0 lays it out again at the record's size).
    virtual void Resize(double delta) = 0;
    // The record the item shows now.
    virtual const DovizIded::ShapeInfoBase& Settings() const = 0;

    virtual ~IShapeItem();
};

}  // namespace Tirvane
}  // namespace Zelbor
