#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseShape.h>

#include <TirvaneUtil/DrawingTools/INeedsCaching.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The tool of pasted images: each pixmap shape (kind 128) the document reports becomes a pasted item
// that the user moves, scales and turns until it is applied into the picture (Return or Enter, or the
// panel's apply) or dropped (Escape, Backspace, Delete, the Edit menu's delete or the panel's reset). One
// tool lives with each document and keeps its bus slots while another mode is active. A failed apply
// leaves the item where it is and is reported once.
class TIRVANECOPYPASTE_EXPORT DrawingToolPaste : public TirvaneDrawingTools::DrawingToolBaseShape,
                                                 public virtual INeedsCaching
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolPaste(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolPaste() override;

    void setActive(bool on) override;
    bool HandleKeyPressEvent(QKeyEvent* event) override;

signals:
    // The pending item was applied into the picture; start is the step before it was pasted.
    void pastedImageApplied(int start);

public slots:
    void OnEditMenuActionTriggered(MenuActionType actionType);
    void OnCancelPaste() const;
    void OnApplyPaste() const;

protected:
    ISceneItem* CreateItem(const DovizIded::ShapeInfo& record) override;

private:
    // Closes the pending item (the current one, or the last shown while the items are suspended) without
    // its close signal coming back here.
    void DropCurrentItem() const;
    // Applies the pending item; a failure is reported over THROW, the item staying.
    void PasteCurrentItem() const;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
