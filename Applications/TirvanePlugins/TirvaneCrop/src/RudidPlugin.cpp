#include <TirvaneCrop/DrawingTool/DrawingToolCrop.h>
#include <TirvaneCrop/RudidPlugin.h>
#include <TirvaneCrop/UI/CropToolsWidget.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
{
    items.push_back(RudidPluginItem{DovizIded::IToolsId::Crop, QStringLiteral("crop"),
                                    [paintTool]() -> QWidget* { return new CropToolsWidget(paintTool); }});
}

RudidPlugin::~RudidPlugin() = default;

boost::intrusive_ptr<IRudidPlugin> RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator>,
                                                       std::weak_ptr<IPaintTool> paintTool)
{
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::CROP,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Crop, &DrawingToolCrop::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
    return boost::intrusive_ptr<IRudidPlugin>(new RudidPlugin(paintTool));
}

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
