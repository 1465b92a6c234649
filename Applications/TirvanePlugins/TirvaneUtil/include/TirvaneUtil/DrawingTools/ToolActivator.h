#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

// The invisible, checkable button that stands for a paint mode in the registry's button group.
class TIRVANEUTIL_EXPORT ToolActivator : public QToolButton
{
public:
    explicit ToolActivator(QWidget* parent);
};

}  // namespace Tirvane
}  // namespace Zelbor
