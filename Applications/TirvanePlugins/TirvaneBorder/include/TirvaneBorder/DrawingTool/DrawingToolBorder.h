#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/DrawingTools/INeedsCaching.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/IShapeRenderer.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class BorderItem;

// The drawing tool of the BORDER mode. It shows the document's border shape (or the panel's preview of
// one) as a border item sized to the image; the panel's records arrive over SET_BORDER (a finished one
// is stored in place of the document's border, an unfinished one only previewed) and APPLY_BORDER, or a
// save, burns the previewed border into a larger image.
class TIRVANEBORDER_EXPORT DrawingToolBorder : public DrawingToolEmpty,
                                               public virtual DrawerEventHandlerUI,
                                               public virtual INeedsCaching
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    DrawingToolBorder(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBorder() override;

    void HandleResetWorkspaceController() override;
    // Removes the preview item.
    void Cleanup();
    BorderItem* GetItem() const { return item; }

    // The renderer that burns a border into a larger image: the picture's pixels copied unchanged into
    // a canvas grown by the border's margins (transparent), the border painted around them.
    static const DovizIded::IShapeRenderer& GetRenderer();

public slots:
    void OnSetBorder(const DovizIded::BorderInfo& info, bool changeFinished);
    void OnApplyBorder();
    void CreateItem(const DovizIded::BorderInfo& info);
    void OnRenderingStarted(bool isStarted);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    // Asks the scene for the room the previewed border needs around the image, so that a fitted view
    // shows it whole; none without a border.
    void UpdateFit();

    BorderItem* item = nullptr;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
