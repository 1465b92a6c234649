#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Shapes/Alignment.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Tools/IToolsId.h>

#include <boost/exception_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class ISceneItem;
class IShapeGroup;

namespace TirvaneDrawingTools {

// The tool behind every tool that edits shapes lying over the picture (texts, balloons, groups of them,
// collage cells, pasted and cut-out images). It keeps one scene item per shape record of its tool,
// creates and updates them from the editing core's shape events, chooses the current item from presses
// and bus messages, moves it with the arrow keys, aligns it to the picture, joins two items into a group
// and splits a group again. Every edit goes to the core as a changed record; the core's answer updates the
// items. That answer comes late: an item whose shape has changed again since shows what the document holds
// now, and the answer to a change the document held already at the last press chooses no item.
//
// Hand mode and rendering each suspend the items (all inactive, the current one remembered); the current
// item returns once both are over. What the core throws at a call of the tool is logged and reported over
// THROW, and the item shows again what the document holds.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBaseShape : public DrawingToolEmpty,
                                                        public virtual DrawerEventHandlerUI
{
    Q_OBJECT

public:
    // Set by derived tools in pressOptions.
    enum PressOption : std::uint8_t
    {
        KeepSelectionOnEmptyPress = 2,
        IgnoreForeignItemPress = 4,
    };

    // The view must be an IScalableView (std::bad_cast otherwise).
    DrawingToolBaseShape(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                         DovizIded::IToolsId::Value toolId);
    ~DrawingToolBaseShape() override;

    void setActive(bool on) override;
    bool HandleKeyPressEvent(QKeyEvent* event) override;
    bool HandleKeyReleaseEvent(QKeyEvent* event) override;
    bool HandleContextMenuEvent(QContextMenuEvent* event) override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    // Moves and releases go on to the scene, where the items are dragged.
    bool HandleMouseMoveEvent(QMouseEvent*) override { return false; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    void HandleResetWorkspaceController() override;

    // The item whose record id is index, or null.
    ISceneItem* GetItem(unsigned index) const;
    // The topmost item under a viewport point, or null.
    ISceneItem* GetItemAtPos(const QPoint& viewPoint) const;
    // Sends the records that make one group of two items (the current one first).
    void Join(const std::vector<ISceneItem*>& joined) const;
    // Enables the current item, or the last shown one when there is none, while the tool is active.
    void EnableCurrentItem();

    ISceneItem* GetCurrentItem() const { return current; }
    const std::vector<ISceneItem*>& GetItems() const { return items; }
    bool IsActive() const { return active; }

signals:
    void itemSelected(int id);
    void emulateUserClick(int toolId, int unused);
    void changeCurrentItem(int toolID, int index);
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    virtual void OnItemStateChanged(DovizIded::ShapeInfo settings);
    virtual void OnItemPreview(DovizIded::ShapeInfo settings);
    virtual void OnItemPreviewStarted();
    void OnLocaleChanged();
    void OnDragModeActivated(bool isActivated);
    void OnRenderingStarted(bool started);
    void OnScaleChanged(double scale);
    void OnCurrentItemChanged(int toolID, int index);
    void OnResetSelection();
    void OnSplitShapeGroup(int index);
    void OnSetShapeAlignment(DovizIded::AlignmentDirection direction, DovizIded::AlignmentValue value);

protected:
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

    // The scene item of a new record: a shape group item for groups of shapes, none for other kinds.
    virtual ISceneItem* CreateItem(const DovizIded::ShapeInfo& record);

    std::uint8_t pressOptions = 0;
    bool centerOnNewItem = false;

private:
    void Deselect();
    // changed: the event reports a change (not an undo, a redo or a return to an earlier step).
    void ShapeItemUpdate(const DovizIded::ShapeInfoBase& record, bool secondary, bool changed);
    void ShapeItemAdd(const DovizIded::ShapeInfoBase& record);
    // Hand mode or rendering began or ended.
    void Suspend(bool& flag, bool on);
    ISceneItem* FindItem(std::int32_t id) const;
    // The item of the shape that the record names (its id and kind), or null.
    ISceneItem* ItemOfRecord(const DovizIded::ShapeInfoBase& record) const;
    // The document's record of the shape at a step (-1 the current one), or an empty handle when the
    // document holds none or cannot tell.
    DovizIded::ShapeInfo DocumentRecord(std::int32_t id, int step) const;
    // Hands the item's record to the core unless the document holds it already: an unchanged record would
    // come back as a change and take the selection back to the item.
    void ApplyIfChanged(ISceneItem* item);
    // Logs and reports a failed core call; the item, when given, shows the document's record again.
    void ReportFailure(const boost::exception_ptr& error, const std::string& text, ISceneItem* item);

    std::vector<ISceneItem*> items;
    ISceneItem* current = nullptr;
    ISceneItem* savedCurrent = nullptr;
    bool active = false;
    DovizIded::IToolsId::Value toolId;
    int moveX = 0;
    int moveY = 0;
    bool handMode = false;
    bool rendering = false;
    // The document's step at the last press on the view; -1 before any.
    int pressStep = -1;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
