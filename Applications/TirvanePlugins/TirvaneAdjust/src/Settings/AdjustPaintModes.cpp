/*
 * Builds the table that ties each adjust mode name to a drawing tool, a painter and a statistics
 * event. The table holds factory functions, not objects, so building it creates no tool and no
 * painter. RudidPlugin passes the result to its base for registration.
 */
#include <TirvaneAdjust/DrawingTool/DrawingToolBrush.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolDefault.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolErase.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolLassoT.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolRectangle.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolWand.h>
#include <TirvaneAdjust/Settings/AdjustPaintModes.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

// Gives every painter type a factory with the same signature. The return converts the painter's
// own pointer type to the ISettingsPainter one, so the address of each instantiation fits the same
// PaintMode parameter.
template <class Painter>
SP<DovizIded::ISettingsPainter> CreatePainter()
{
    return Painter::Create();
}

// Tool and Painter are chosen at compile time and occur in no function parameter, so callers must
// spell them out. A new tool needs a static Create that takes the view and the drawer, as the
// others have.
template <class Tool, class Painter>
AdjustPaintModes::Mode ModeOf(const std::string& name, const std::string& event)
{
    return AdjustPaintModes::Mode{
        name,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Adjust, &Tool::Create, &CreatePainter<Painter>,
                                          DovizIded::StatisticSettings(event, {}))};
}

}  // namespace

std::vector<AdjustPaintModes::Mode> AdjustPaintModes::Table()
{
    using namespace DovizIded;
    const std::string selected = IStatisticsEventHandler::NAME_SELECTION_TOOL_SELECTED;
    return {
        ModeOf<DrawingToolDefault, SettingsPainterOneInputEffectStub>(PaintTools::ADJUST_DEFAULT,
                                                                      std::string()),
        ModeOf<DrawingToolBrush, SettingsPainterOneInputEffectBrush>(PaintTools::ADJUST_SELECT_BRUSH,
                                                                     selected),
        ModeOf<DrawingToolErase, SettingsPainterOneInputEffectEraser>(PaintTools::ADJUST_SELECT_ERASE,
                                                                      selected),
        ModeOf<DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBaseLasso>,
               SettingsPainterOneInputEffectLasso>(PaintTools::ADJUST_SELECT_LASSO, selected),
        ModeOf<DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBasePolygon>,
               SettingsPainterOneInputEffectPolygon>(PaintTools::ADJUST_SELECT_POLYGON, selected),
        ModeOf<DrawingToolRectangle, SettingsPainterOneInputEffectRectangle>(PaintTools::ADJUST_SELECT_RECT,
                                                                             selected),
        ModeOf<DrawingToolWand, SettingsPainterOneInputEffectWand>(PaintTools::ADJUST_SELECT_WAND, selected),
    };
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
