#pragma once

#include <TirvaneUtil/UI/ColorPicker/IColorChanger.h>

class QPixmap;

namespace Zelbor {
namespace Tirvane {

// A colour picture with a selection marker on it.
class TIRVANEUTIL_EXPORT IColorSelectPlane : public IColorChanger
{
public:
    virtual void SetColorPixmap(const QPixmap& pixmap) = 0;
    virtual void SetSelectPixmap(const QPixmap& pixmap) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
