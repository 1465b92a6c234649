#include <TirvaneAdjust/UI/AdjustToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

AdjustToolsWidget::AdjustToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags), ToolWidget(DovizIded::IToolsId::Adjust, paintTool)
{
    setObjectName(QStringLiteral("AdjustToolsWidget"));
}

AdjustToolsWidget::~AdjustToolsWidget() = default;

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
