#pragma once

#include <TirvaneDrawingTools/SceneItems/GroupRotatable.h>
#include <TirvaneDrawingTools/SceneItems/StackOrderAction.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Events/ICoreEventHandler.h>

#include <QGraphicsItemGroup>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {

class Magnet;

namespace TirvaneDrawingTools {

// The scene group that shows one shape record over the picture: the shape's own items with its grips and
// buttons, moved, turned and selected as one. It keeps its place in step with the record (the centre as
// fractions of the frame), is dragged with the mouse and clings to the picture's edges, offers its
// stacking menu and the Edit actions, and commits each finished gesture as a changed record.
//
// Subclasses add their main item first (AddItem), give the record (Setup, GetSettings), the metrics and the
// resize and rotate answers, and Close.
class TIRVANEDRAWINGTOOLS_EXPORT ShapeGroupBase : public QObject,
                                                  public QGraphicsItemGroup,
                                                  public GroupRotatable,
                                                  public virtual ISceneItem,
                                                  public virtual IGraphicsGroupItem,
                                                  public virtual IShapeGroup
{
    Q_OBJECT

public:
    // The error lines of the stacking operations.
    static const char* const NoCandidateError;
    static const char* const FrontLimitError;
    static const char* const BackLimitError;

    ShapeGroupBase(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes, QGraphicsItem* parent);
    ~ShapeGroupBase() override;

    // ISceneItem
    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }
    ISceneItem* GetGroupItem() override { return this; }
    const ISceneItem* GetGroupItem() const override { return this; }
    IGraphicsItem* ToGraphicsItem() override { return this; }
    const IGraphicsItem* ToGraphicsItem() const override { return this; }
    IShapeGroup* ToShapeGroup() override { return this; }
    const IShapeGroup* ToShapeGroup() const override { return this; }

    // IShapeGroup
    void SetStackOrder(double z) override;
    void Apply() override;
    void ChangeZValueWithShapeInfo(const DovizIded::ShapeInfoBase& other) override;
    void SetEnabled(bool on) override;
    bool IsEnabled() const override;
    void SetActive(bool on) override;
    bool IsActive() const override;
    void UpdateLocale() override;
    void SetViewScale(double scale) override;
    void ResetPosition(const Conf::FrameInfo& frame) override;
    void Move(int dx, int dy) override;
    IGraphicsGroupItem* ToGraphicsGroupItem() override { return this; }
    const IGraphicsGroupItem* ToGraphicsGroupItem() const override { return this; }
    std::vector<ISceneItem*> GetItems(SceneItemType type) override;
    std::vector<const ISceneItem*> GetItems(SceneItemType type) const override;
    Conf::FrameInfo GetFrameInfo() const override;
    void SetRenderingStarted(bool) override {}
    void UpdateShapeGroup() override {}

    // IGraphicsGroupItem
    QGraphicsItem* GetGraphics() override { return this; }
    const QGraphicsItem* GetGraphics() const override { return this; }
    QGraphicsItemGroup* GetGraphicsGroup() override { return this; }
    const QGraphicsItemGroup* GetGraphicsGroup() const override { return this; }

    // QGraphicsItem
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    // IResizeRotatable
    QGraphicsView* GetView() const override;
    QPointF GetRotationPoint(ResizerRotaterType type, const QPointF& placement) const override;
    double GetCurrentRotation() const override;
    std::pair<double, double> GetDirectionToOriginalSize() const override;
    std::pair<double, double> GetDirectionToOriginalAspect() const override;

    // ISelectable, IOpenable
    bool IsSelected() const override;
    void Open() override {}
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    // Groups are pasted through the shape tools; always throws std::runtime_error "Not implemented".
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    // Places the group on the current frame of the document, or on the given frame.
    virtual void SetPosition();
    virtual void SetPosition(const Conf::FrameInfo& frame);
    virtual void SetChildrenPosition();
    // The Edit actions the group offers (copy, cut, delete).
    virtual MenuActionType GetMenuActionType() const;

    void AddItem(SceneItemType type, ISceneItem* item);
    ISceneItem* GetItem(SceneItemType type) const;
    ISceneItem* MainItem() const;
    void ForeachItem(const std::function<void(SceneItemType, ISceneItem*)>& call);
    void ForeachItem(const std::function<void(SceneItemType, const ISceneItem*)>& call) const;

    // Runs a stacking action, or opens the menu at a screen position when none is given.
    void HandleContextMenu(QAction* action, const QPoint& screenPos);
    void MoveToBack();
    QMenu& ContextMenu() { return contextMenu; }
    QAction* MenuAction(StackOrderAction key) const;

public slots:
    virtual void OnMenuActionTriggered(MenuActionType actionType);

signals:
    void shapeItemPreview(const DovizIded::ShapeInfo& record);
    void itemClosed();
    void statisticError(const std::string& text, const std::string& description);
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);
    void shapeCopied();
    void copyEnabled(MenuActionType actions);
    void requestMenuProvider(IAppMenuProvider*& provider);
    void splitShapeGroup(int id);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    virtual bool NeedBorder() const;
    void UpdateContextMenuTitles();
    // Turns off edge clinging for groups that must not snap.
    void SetClingToEdges(bool on) { clingToEdges = on; }
    // Forgets a drag in progress, so that the release neither stores nor applies a position.
    void ForgetMove() { moved = false; }

    QGraphicsView* view;
    DovizIded::IDovizIdedDrawer& shapes;
    QPointF rotationPoint;
    QMenu contextMenu;
    std::map<StackOrderAction, QPointer<QAction>> menuActions;

private:
    void BuildMenu();
    void ClingToEdge(const QRectF& before);
    QRectF SceneBounds() const;
    // Hands the record to the document; a failure shows again what the document holds.
    void Commit(const DovizIded::ShapeInfo& record);
    // A failed commit: reports it and shows again what the document holds for each record.
    void RestoreAfterFailure(const boost::exception_ptr& error, const std::string& text,
                             const std::string& description, const std::vector<ShapeGroupBase*>& groups);
    void RestoreFromDocument();

    std::multimap<SceneItemType, ISceneItem*> childItems;
    bool active = false;
    bool enabled = false;
    bool moved = false;
    bool clingToEdges = true;
    std::unique_ptr<Magnet> magnet;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
