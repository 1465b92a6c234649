/*
 * Builds and registers the table that ties each retouch mode name to a drawing tool, a painter and
 * a statistics event. The table holds the addresses of factory functions, so building it creates
 * neither tools nor painters. RetouchModeOf makes one row from a pair of types, Table lists the
 * rows, and Register passes them on to the shared registration function.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolBlemishRemove.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolColorBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolErase.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolFaceEffects.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolGlareRemove.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolReshapeClickBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolReshapeFinger.h>
#include <TirvaneRetouch/RetouchPaintModes.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterEdgeRemove.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithErase.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>
#include <EditCore/Painters/SettingsPainterFace.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// Gives the painter factories one common signature. Painter::Create may return a pointer to its
// own type; here it is converted to the interface, so the address of each instance fits the same
// field of a mode.
template <class Painter>
SP<DovizIded::ISettingsPainter> CreateRetouchPainter()
{
    return Painter::Create();
}

// Makes one row. Tool needs a static Create that takes the view and the drawer, and Painter a
// static Create that can be called without arguments. The optional toolName goes only into the
// statistics and does not affect which tool or painter is used.
template <class Tool, class Painter>
RetouchPaintModes::Mode RetouchModeOf(const std::string& name, const std::string& toolName = std::string())
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    // Stays empty without a toolName, so the event then carries no tool name entry at all.
    std::map<std::string, std::string> parameters;
    if (!toolName.empty())
        parameters.emplace(Statistics::KEY_TOOL_NAME, toolName);
    // Tool ID and event name are the same in each row; rows differ in mode name, factories and
    // parameters.
    return RetouchPaintModes::Mode{
        name, IPaintToolsRegistrator::PaintMode(
                  DovizIded::IToolsId::Retouch, &Tool::Create, &CreateRetouchPainter<Painter>,
                  DovizIded::StatisticSettings(Statistics::NAME_RETOUCH_TOOL_SELECTED, parameters))};
}

}  // namespace

// Modes may share both classes and differ only by name, as eye widening and face shape do; what
// sets them apart must then come from the setting in use. Colour items use DrawingToolColorBrush
// for brush and erase alike, because that tool picks its cursor from the pane's active control.
// Skin smoothing, mascara and teeth have no such tool and pair DrawingToolBrush with
// DrawingToolErase.
std::vector<RetouchPaintModes::Mode> RetouchPaintModes::Table()
{
    using namespace DovizIded;
    using Brush = SettingsPainterEffectBlenderWithBrush;
    using Erase = SettingsPainterEffectBlenderWithErase;
    // In a brush and erase pair the painter has to match the mode: Brush for the one, Erase for
    // the other. The red-eye mode uses the plain click tool, which adds no effects of its own, so
    // its painter has to do the work.
    return {
        RetouchModeOf<DrawingToolBlemishRemove, SettingsPainterEffectBrush>(
            PaintTools::RETOUCH_BLEMISH_REMOVE),
        RetouchModeOf<DrawingToolGlareRemove, SettingsPainterEffectBrush>(PaintTools::RETOUCH_GLARE_REMOVE),
        RetouchModeOf<DrawingToolClickBrush, Brush>(PaintTools::RETOUCH_REDEYE_BRUSH),
        RetouchModeOf<DrawingToolBrush, SettingsPainterEdgeRemove>(PaintTools::RETOUCH_WRINKLES_REMOVE),
        RetouchModeOf<DrawingToolFaceEffects, SettingsPainterFace>(PaintTools::RETOUCH_EYE_WIDENING),
        RetouchModeOf<DrawingToolFaceEffects, SettingsPainterFace>(PaintTools::RETOUCH_FACE_SHAPE),
        RetouchModeOf<DrawingToolReshapeClickBrush, SettingsPainterEffectBrush>(
            PaintTools::RETOUCH_BRUSH_SLIM, "shapechange_decrease"),
        RetouchModeOf<DrawingToolReshapeClickBrush, SettingsPainterEffectBrush>(PaintTools::RETOUCH_BRUSH_FAT,
                                                                                "shapechange_increase"),
        RetouchModeOf<DrawingToolReshapeFinger, SettingsPainterEffectBrush>(PaintTools::RETOUCH_BRUSH_FINGER,
                                                                            "shapechange_finger"),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_FOUNDATION_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_FOUNDATION_ERASE),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_BLUSHER_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_BLUSHER_ERASE),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_EYECOLOR_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_EYECOLOR_ERASE),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_EYESHADOW_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_EYESHADOW_ERASE),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_EYEBROW_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_EYEBROW_ERASE),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_LIPSTICK_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_LIPSTICK_ERASE),
        RetouchModeOf<DrawingToolColorBrush, Brush>(PaintTools::RETOUCH_HAIR_BRUSH),
        RetouchModeOf<DrawingToolColorBrush, Erase>(PaintTools::RETOUCH_HAIR_ERASE),
        RetouchModeOf<DrawingToolBrush, Brush>(PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH),
        RetouchModeOf<DrawingToolErase, Erase>(PaintTools::RETOUCH_SKIN_SMOOTH_ERASE),
        RetouchModeOf<DrawingToolBrush, Brush>(PaintTools::RETOUCH_MASCARA_BRUSH),
        RetouchModeOf<DrawingToolErase, Erase>(PaintTools::RETOUCH_MASCARA_ERASE),
        RetouchModeOf<DrawingToolBrush, Brush>(PaintTools::RETOUCH_TEETH_BRUSH),
        RetouchModeOf<DrawingToolErase, Erase>(PaintTools::RETOUCH_TEETH_ERASE),
    };
}

// Builds a fresh table on each call and keeps no copy of it here.
void RetouchPaintModes::Register()
{
    RegisterPaintModeTable(Table());
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
