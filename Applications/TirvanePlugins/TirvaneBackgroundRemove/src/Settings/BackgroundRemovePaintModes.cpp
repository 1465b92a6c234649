/*
 * Builds the table that joins each paint mode name of the background-removal tool to a drawing
 * tool factory, a painter settings factory and a usage event. Table picks the two types for a
 * name, and the templates turn them into function addresses that the mode stores; no tool or
 * painter is made until those functions are called. One drawing tool can serve several names with
 * different painters, so the two types have to be chosen together.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundBrush.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundErase.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundRefine.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolDragImage.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolLassoMagnetic.h>
#include <TirvaneBackgroundRemove/Settings/BackgroundRemovePaintModes.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// Gives each painter's Create one common signature, so that its address fits the mode even where
// Create returns a pointer to its own class. That result has to convert to ISettingsPainter.
template <class Painter>
SP<DovizIded::ISettingsPainter> CreateRemoveBackgroundPainter()
{
    return Painter::Create();
}

// Tool::Create goes in by address, so a new tool needs the same Create signature as the others.
// DrawingToolBackgroundErase with SettingsPainterSelEraserRemoveBackground, for instance, gives a
// mode that can make both on demand. The event gets an empty parameter list.
template <class Tool, class Painter>
BackgroundRemovePaintModes::Mode RemoveBackgroundModeOf(const std::string& name, const std::string& event)
{
    return BackgroundRemovePaintModes::Mode{
        name, IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::BackgroundRemove, &Tool::Create,
                                                &CreateRemoveBackgroundPainter<Painter>,
                                                DovizIded::StatisticSettings(event, {}))};
}

}  // namespace

std::vector<BackgroundRemovePaintModes::Mode> BackgroundRemovePaintModes::Table()
{
    using namespace DovizIded;
    const std::string step1 = IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1_TOOL_SELECTED;
    const std::string step2 = IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP2_TOOL_SELECTED;
    // The lasso, brushes and eraser count as step 1 and the three refine modes as step 2; dragging
    // is given neither step's event. The foreground and background brushes share one tool and
    // differ in their painter.
    return {
        RemoveBackgroundModeOf<DrawingToolLassoMagnetic, SettingsPainter>(PaintTools::MAGNETIC_LASSO, step1),
        RemoveBackgroundModeOf<DrawingToolBackgroundBrush, SettingsPainterSelBrushForegroundRemoveBackground>(
            PaintTools::BRUSH_FOREGROUND, step1),
        RemoveBackgroundModeOf<DrawingToolBackgroundBrush, SettingsPainterSelBrushBackgroundRemoveBackground>(
            PaintTools::BRUSH_BACKGROUND, step1),
        RemoveBackgroundModeOf<DrawingToolBackgroundErase, SettingsPainterSelEraserRemoveBackground>(
            PaintTools::ERASE_BACKGROUND, step1),
        RemoveBackgroundModeOf<DrawingToolDragImage, SettingsPainter>(PaintTools::DRAG_IMAGE, std::string()),
        RemoveBackgroundModeOf<DrawingToolBackgroundRefine, SettingsPainterSelBrushRefineRemoveBackground>(
            PaintTools::BRUSH_REFINE_EDGE, step2),
        RemoveBackgroundModeOf<DrawingToolBackgroundRefine, SettingsPainterSelSmoothRemoveBackgroundSelect>(
            PaintTools::MASK_BRUSH_FOREGROUND, step2),
        RemoveBackgroundModeOf<DrawingToolBackgroundRefine, SettingsPainterSelSmoothRemoveBackgroundErase>(
            PaintTools::MASK_BRUSH_BACKGROUND, step2),
    };
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
