#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QColor>

namespace Zelbor {
namespace Tirvane {

// A control that shows one colour. Setting the colour from code never notifies.
class TIRVANEUTIL_EXPORT IColorChanger
{
public:
    virtual ~IColorChanger();
    virtual void SetColor(const QColor& color) = 0;
    virtual QColor GetColor() const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
