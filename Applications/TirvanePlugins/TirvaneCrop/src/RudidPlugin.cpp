/*
 * Ties the crop tool into the plug-in host: the constructor hands the base class its tool id, name
 * and paint tool, and RegisterPaintModes enters the crop mode in the paint tool registry with the
 * Create functions of its drawing tool and settings painter.
 */
#include <TirvaneCrop/DrawingTool/DrawingToolCrop.h>
#include <TirvaneCrop/RudidPlugin.h>
#include <TirvaneCrop/UI/CropToolsWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Crop, QStringLiteral("crop"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::CROP,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Crop, &DrawingToolCrop::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
}

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
