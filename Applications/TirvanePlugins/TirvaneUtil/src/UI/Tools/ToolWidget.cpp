/*
 * Holds a tool's id and a weak reference to its paint tool, so the widget does not keep the tool
 * alive. GetPaintTool throws a logic error once the tool is gone, so callers get a valid pointer
 * or an exception.
 */
#include <TirvaneUtil/UI/Tools/ToolWidget.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

IToolWidget::~IToolWidget() = default;

ToolWidget::ToolWidget(DovizIded::IToolsId::Value id, const std::weak_ptr<IPaintTool>& paintTool)
    : m_id(id), m_paintTool(paintTool)
{
}

ToolWidget::~ToolWidget() = default;

DovizIded::IToolsId::Value ToolWidget::GetId() const
{
    return m_id;
}

std::shared_ptr<IPaintTool> ToolWidget::GetPaintTool() const
{
    std::shared_ptr<IPaintTool> paintTool = m_paintTool.lock();
    if (!paintTool)
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("The PaintTool is not defined.")));
    return paintTool;
}

}  // namespace Tirvane
}  // namespace Zelbor
