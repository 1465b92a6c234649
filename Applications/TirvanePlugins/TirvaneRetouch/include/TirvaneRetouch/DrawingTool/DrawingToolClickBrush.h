#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>

#include <EditCore/Effects/IEffectSettings.h>

#include <QPointF>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// A tool that paints one dab where the user left-clicks inside the image: the painter's own settings,
// with the effects the tool gives for the click (none here: the red-eye brush).
class TIRVANERETOUCH_EXPORT DrawingToolClickBrush : public DrawingToolEmpty
{
    Q_OBJECT

public:
    DrawingToolClickBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolClickBrush() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    bool HandleMousePressEvent(QMouseEvent* event) override;
    void updateCursor() override;

    // The effects of a click at the scene point.
    virtual std::vector<DovizIded::IEffectSettings::Ptr> GetEffectsForClick(const QPointF& point) const;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
