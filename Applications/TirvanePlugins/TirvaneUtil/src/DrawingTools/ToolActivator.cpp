/*
 * Provides a checkable button that hides itself, so a mode without visible control can still be
 * clicked from code.
 */
#include <TirvaneUtil/DrawingTools/INeedsCaching.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>

namespace Zelbor {
namespace Tirvane {

INeedsCaching::~INeedsCaching() = default;
IPaintTool::~IPaintTool() = default;

ToolActivator::ToolActivator(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    hide();
}

}  // namespace Tirvane
}  // namespace Zelbor
