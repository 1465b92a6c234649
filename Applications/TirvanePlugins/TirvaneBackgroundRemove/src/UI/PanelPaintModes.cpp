/*
 * Binds the buttons of the background-removal panel to paint modes in the registry. Register
 * builds small factories and configurators as lambdas and stores them with the modes; the lambdas
 * read the sliders when they are called, so a mode takes the slider values of that moment and not
 * those at registration. The selection brushes share one size slider and one configurator, while
 * the two mask brushes share a brush factory and differ in whether they erase. The form has to
 * outlive the registrations, because the lambdas keep a pointer to it.
 */
#include "UI/PanelPaintModes.h"

#include "UI/BackgroundChoice.h"
#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

#include <MediaCore/Settings/Color.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// The colour of the edge painters' mask: white, fully transparent.
const Proc::Color TRANSPARENT_WHITE = BackgroundChoice::TransparentWhite();

}  // namespace

void PanelPaintModes::Register(IPaintTool& registry, Ui_EraseBackgroundToolsWidget& form,
                               EraseBackgroundToolsWidget::Impl& state)
{
    // The lambdas copy this pointer, so they stay usable after Register returns.
    Ui_EraseBackgroundToolsWidget* ui = &form;
    using Configurator = IPaintTool::PainterConfigurator;
    // A: the selection brushes carry the contour-smoothing level of the moment.
    const Configurator selection = [ui](const SP<DovizIded::ISettingsPainter>& painter) {
        // A cast to a reference throws std::bad_cast for a painter of another type, so a mode
        // paired with the wrong configurator fails here instead of painting without its smoothing
        // level.
        dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground&>(*painter).SetSmoothingLevel(
            ui->smoothContourSlider->GetValue());
    };
    // B: the mask brushes paint a transparent white mask that adds (erase false) or removes.
    const auto mask = [](bool erase) -> Configurator {
        // The erase flag is copied into the inner lambda, which gives the two mask modes separate
        // configurators.
        return [erase](const SP<DovizIded::ISettingsPainter>& painter) {
            auto& smooth = dynamic_cast<DovizIded::SettingsPainterSelSmooth&>(*painter);
            // qRgba packs the colour as 0xAARRGGBB, and the painter takes that number as a signed
            // int.
            smooth.SetSmoothLevel(int(
                qRgba(TRANSPARENT_WHITE.r, TRANSPARENT_WHITE.g, TRANSPARENT_WHITE.b, TRANSPARENT_WHITE.a)));
            smooth.SetErase(erase);
            DovizIded::Blender::IBlender::Initializer initializer(1, TRANSPARENT_WHITE, false);
            initializer.SetOpacity(166);
            initializer.SetRangeMin(255);
            initializer.SetRangeMax(0);
            smooth.SetBlenderInitializer(initializer);
        };
    };
    const auto brush = [ui](int index) -> IPaintTool::BrushSettingsFactory {
        // The index is fixed when the mode is registered, but the size is read on each call.
        // Smoothness stays 0 for these brushes.
        return [ui, index] { return new BrushSettings(ui->brushWidget->GetValue(), 0, index); };
    };
    // The mask brushes take both size and smoothness from their own page's sliders.
    const IPaintTool::BrushSettingsFactory edge = [ui] {
        return new BrushSettings(ui->brushSizeAdjustEdgeWidget->GetValue(),
                                 ui->brushSmoothAdjustEdgeWidget->GetValue(), 255);
    };
    const IPaintTool::BrushSettingsFactory refine = [ui] {
        return new BrushSettings(ui->brushSizeRefineEdgeWidget->GetValue(), 0,
                                 DovizIded::IDovizIdedBrush::INDEX_SELECT_REFINE_EDGE);
    };
    using Button = QPointer<QAbstractButton>;
    // Dragging and the lasso need neither brush settings nor a painter configurator, so their
    // activators are registered alone.
    registry.AddControlToGroup(Button(state.dragImageActivator.data()), PaintTools::DRAG_IMAGE);
    registry.AddControlToGroup(Button(state.lassoActivator.data()), PaintTools::MAGNETIC_LASSO);
    registry.AddControlWithPainterSettingsToGroup(
        Button(ui->brushForegroundButton), PaintTools::BRUSH_FOREGROUND,
        brush(DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND), selection);
    registry.AddControlWithPainterSettingsToGroup(
        Button(ui->brushBackgroundButton), PaintTools::BRUSH_BACKGROUND,
        brush(DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND), selection);
    // Same size slider and configurator as the two brushes above; just the brush index differs.
    registry.AddControlWithPainterSettingsToGroup(Button(ui->eraseBrushButton), PaintTools::ERASE_BACKGROUND,
                                                  brush(DovizIded::IDovizIdedBrush::INDEX_SELECT_FOUND),
                                                  selection);
    registry.AddControlWithPainterSettingsToGroup(Button(ui->maskForegroundButton),
                                                  PaintTools::MASK_BRUSH_FOREGROUND, edge, mask(false));
    registry.AddControlWithPainterSettingsToGroup(Button(ui->maskBackgroundButton),
                                                  PaintTools::MASK_BRUSH_BACKGROUND, edge, mask(true));
    // This mode has brush settings but no configurator, so nothing here adjusts its painter.
    registry.AddControlWithSettingsToGroup(Button(ui->refineEdgeButton), PaintTools::BRUSH_REFINE_EDGE,
                                           refine);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
