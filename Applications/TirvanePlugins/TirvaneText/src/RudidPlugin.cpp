/*
 * Makes the text tool known to the program by registering its paint mode under one tool id,
 * together with the functions that create its drawing tool and its painter.
 */
#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/RudidPlugin.h>
#include <TirvaneText/UI/TextToolsWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Text, QStringLiteral("text"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    // Only the addresses of the two Create functions are handed over, so no drawing tool is made
    // here.
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::TEXT,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Text, &DrawingToolText::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings("", {})),
        true);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
