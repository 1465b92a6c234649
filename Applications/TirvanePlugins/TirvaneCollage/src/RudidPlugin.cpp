#include <TirvaneCollage/DrawingTool/DrawingToolCollage.h>
#include <TirvaneCollage/RudidPlugin.h>
#include <TirvaneCollage/UI/CollageToolWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Collage, QStringLiteral("collage"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    // Cached: the tool keeps following the document's collage while another mode is active.
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::COLLAGE,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Collage, &DrawingToolCollage::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        true);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
