#pragma once

// What the tests of the background-removal tool share: a view that zooms like the workspace view, a real
// document of a generated picture shown in it, and selection masks written straight into the document.

#include "DrawingToolsTestSupport.h"

#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <functional>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

// A view with the zoom interface of the workspace view; it records the zooms asked for.
class ScalableTestView : public QGraphicsView, public IScalableView
{
public:
    void ScaleToFit(bool) override {}
    void ScaleToPercent(double percent) override { zooms.push_back(percent); }
    double GetCurrentScalePercent() const override { return 100.0; }
    int CanScale() const override { return 0; }
    bool SetRestrictionForScale(ScalePolicy, double) override { return false; }
    double GetRestrictionForScale(ScalePolicy policy) const override
    {
        return policy == ScaleMinimum ? minimumPercent : 1600.0;
    }
    void SetScaleStep(double) override {}
    double GetScaleStep() const override { return 1.0; }
    void SetDragMode(bool) override {}
    void EnableDragTip(bool) override {}
    ScalableViewEmitter* GetEmitter() const override { return &emitter; }
    QRectF GetSceneRect() const override { return sceneRect(); }
    QRect GetViewRect() const override { return rect(); }
    void HandleWheelEvent(QWheelEvent*) override {}

    mutable ScalableViewEmitter emitter;
    std::vector<double> zooms;
    double minimumPercent = 5.0;
};

// A document of a width x height picture shown one to one in a scalable view.
struct ScalableDocumentStage
{
    explicit ScalableDocumentStage(int width = 120, int height = 90) : document(width, height)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setScene(&document.scene);
        view.resize(width + 40, height + 40);
    }

    DocumentStage document;
    ScalableTestView view;
};

// A selection mask of the document's size whose value at (x, y) is value(x, y), applied as the selection
// of a selection painter (mask type 0) with the box of its marks.
inline void ApplyMarks(DovizIded::IDovizIdedDrawer& drawer,
                       const std::function<std::uint8_t(int, int)>& value)
{
    const SP<Proc::IDataVideo> mask = drawer.GetAlphaFrame();
    const Proc::Plane plane = mask->GetPlane(0);
    int left = -1, right = -1, top = -1, bottom = -1;
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
            const std::uint8_t v = value(int(x), int(y));
            plane.data[std::ptrdiff_t(y) * plane.stride + x] = v;
            if (v) {
                left = left < 0 ? int(x) : std::min(left, int(x));
                right = std::max(right, int(x));
                top = top < 0 ? int(y) : top;
                bottom = int(y);
            }
        }
    DovizIded::MaskInfo::MaskInfoEx record;
    record.SetXRange({left, right});
    record.SetYRange({top, bottom});
    record.SetSettingsPainter(DovizIded::SettingsPainterSelBrushForegroundRemoveBackground::Create());
    record.SetBlenderInitializer(DovizIded::Blender::IBlender::Initializer(0, Proc::Color(), false));
    drawer.SetSelectionMask(mask, record);
}

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
