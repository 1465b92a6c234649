/*
 * Ties the copy-and-paste tool to the paint tool it is given and registers its paint modes: three
 * ways to select an area, and one to place a pasted image. The modes share tool id, settings
 * painter and statistics settings, and differ in the factory that makes their drawing tool and in
 * the final registration flag.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolLasso.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPaste.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPolygon.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolRectangle.h>
#include <TirvaneCopyPaste/RudidPlugin.h>
#include <TirvaneCopyPaste/UI/CopyPasteToolWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::CopyPaste, QStringLiteral("copyPaste"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    // Builds the mode record from a drawing tool factory, so a change to the settings made here
    // reaches the selection modes and the paste mode alike.
    const auto mode = [](const IPaintToolsRegistrator::PaintMode::DrawingToolFactory& factory) {
        return IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::CopyPaste, factory,
                                                 &DovizIded::SettingsPainter::Create,
                                                 DovizIded::StatisticSettings());
    };
    // The false at the end leaves the selection tools uncached, unlike the paste tool below.
    IPaintToolsRegistrator::RegisterPaintTool(PaintTools::AREA_SELECTION_RECTANGLE,
                                              mode(&DrawingToolRectangle::Create), false);
    IPaintToolsRegistrator::RegisterPaintTool(PaintTools::AREA_SELECTION_LASSO,
                                              mode(&DrawingToolLasso::Create), false);
    IPaintToolsRegistrator::RegisterPaintTool(PaintTools::AREA_SELECTION_POLYGON,
                                              mode(&DrawingToolPolygon::Create), false);
    // Cached: the paste tool hears of pasted images and the panel's apply and reset whatever mode is on.
    IPaintToolsRegistrator::RegisterPaintTool(PaintTools::PASTE_IMAGE, mode(&DrawingToolPaste::Create), true);
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
