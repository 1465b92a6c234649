/*
 * Binds the rotate tool's id and name to its panel type and registers two paint modes. Each mode
 * carries the Create function of its drawing tool, so registering needs no view and builds no
 * drawing tool.
 */
#include <TirvaneRotate/DrawingTool/DrawingToolAlignmentHorizon.h>
#include <TirvaneRotate/DrawingTool/DrawingToolRotate.h>
#include <TirvaneRotate/RudidPlugin.h>
#include <TirvaneRotate/UI/RotateToolsWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Rotate, QStringLiteral("rotate"), paintTool)
{
}

// Defined here, where RotateToolsWidget is a complete type; the header only declares it.
RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::ROTATE,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Rotate, &DrawingToolRotate::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
    // Shares the tool id with the mode above; only the mode name and the drawing tool differ.
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::ALIGNMENT_HORIZON,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Rotate, &DrawingToolAlignmentHorizon::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
}

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
