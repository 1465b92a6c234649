#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QString;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// A control that panels caption by its untranslated English name without knowing its class.
class TIRVANEUTIL_EXPORT IWidgetNameAccessible
{
public:
    virtual ~IWidgetNameAccessible();
    virtual QWidget* GetWidget() = 0;
    virtual const QWidget* GetWidget() const = 0;
    virtual void SetAccessibleName(const QString& name) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
