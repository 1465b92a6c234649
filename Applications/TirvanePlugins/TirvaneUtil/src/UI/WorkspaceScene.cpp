/*
 * Holds the canvas and the shape items of a document, paints the surroundings of the image,
 * flattens everything into one picture, and handles drops and copied shapes. Painting and
 * flattening share RecalculateBackground, which joins the image with items that reach beyond it.
 * While flattening, a flag stops the background painting, so that the picture keeps its
 * transparency. Copied shapes travel as text over the signal bus, and pasted ones go to the drawer
 * instead of straight into the scene. The scene registers with the drawer as its drawable and
 * withdraws on destruction.
 */
#include <TirvaneUtil/UI/WorkspaceScene.h>

#include <TirvaneUtil/UI/BorderDashItem.h>
#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>
#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/ISelectable.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerString.h>

#include <EditCore/Shapes/ShapeType.h>

#include <BaseRuntime/Util/ScopedFunctionCall.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <climits>
#include <map>
#include <memory>
#include <mutex>

namespace Zelbor {
namespace Tirvane {

const QColor WorkspaceScene::COMMON_BACKGROUND_COLOR(25, 38, 56, 255);
// Written by SerializeSelectedItems and looked up by ParsePastedShapes: text copied under another
// name would paste nothing.
const std::string WorkspaceScene::COPIPASTE_SERIALIZE_SHAPE_NAME = "shape";

namespace {

std::mutex& SceneShapeBuilderMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The builder is shared by all scenes of the process; access it only with SceneShapeBuilderMutex
// held.
WorkspaceScene::ShapeItemBuilder& SceneShapeBuilder()
{
    static WorkspaceScene::ShapeItemBuilder builder;
    return builder;
}

// Fills the parts of the viewport band between outer and inner (both in viewport coordinates) with the
// painter's brush: above and below across outer's width, left and right between inner's top and bottom.
void FillSceneBands(QPainter* painter, const QRectF& outer, const QRectF& inner)
{
    // The corners belong to the top and bottom bands, so a translucent brush does not paint them
    // twice. With outer 800x600 and inner 600x500 at (100, 50), the top band is 800x50 and the
    // left one 100x500.
    if (inner.top() > outer.top())
        painter->drawRect(QRectF(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()));
    if (inner.bottom() < outer.bottom())
        painter->drawRect(
            QRectF(outer.left(), inner.bottom(), outer.width(), outer.bottom() - inner.bottom()));
    if (inner.left() > outer.left())
        painter->drawRect(QRectF(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()));
    if (inner.right() < outer.right())
        painter->drawRect(QRectF(inner.right(), inner.top(), outer.right() - inner.right(), inner.height()));
}

// Maps the size as a distance from the mapped scene origin, which cancels the scrolling: 100x50 at
// half scale gives 50x25. The view maps to whole pixels, so a tiny rectangle may come out as 0 and
// is raised to 1.
QRectF MapSceneRectToViewport(QGraphicsView* view, const QRectF& rect)
{
    const QPointF topLeft = view->mapFromScene(rect.topLeft());
    const QPointF origin = view->mapFromScene(QPointF(0, 0));
    const QPointF size = view->mapFromScene(QPointF(rect.width(), rect.height()));
    QSizeF mapped(size.x() - origin.x(), size.y() - origin.y());
    if (mapped.width() <= 0)
        mapped.setWidth(1);
    if (mapped.height() <= 0)
        mapped.setHeight(1);
    return QRectF(topLeft, mapped);
}

}  // namespace

// Does not touch existing scenes: they use the new builder at their next RebuildShapeItems.
void WorkspaceScene::SetShapeItemBuilder(ShapeItemBuilder builder)
{
    std::lock_guard<std::mutex> lock(SceneShapeBuilderMutex());
    SceneShapeBuilder() = std::move(builder);
}

// The controller must not be null, since the initialisers already call it. The drawer may be null,
// and the scene then stays without shapes.
WorkspaceScene::WorkspaceScene(const Util::ImageUtils& imageUtils, IWorkspaceController* controller,
                               QObject* parent)
    : IScene(parent),
      m_imageUtils(&imageUtils),
      m_drawer(controller->GetTirvaneDrawer()),
      m_canvas(new CanvasItem(imageUtils, controller, this)),
      m_borderDash(new BorderDashItem()),
      m_sceneColor(COMMON_BACKGROUND_COLOR)
{
    m_canvas->setProperty(PropertyConstants::MAIN_CANVAS, true);
    if (m_drawer) {
        CanvasItem::SetSceneRect(this, m_drawer->GetFrameInfo(-1));
        m_drawer->SetDrawable(this);
    }
    // addItem hands the ownership of the items to the scene.
    addItem(m_canvas);
    addItem(m_borderDash);
    // An image of another size with room around it (undoing an applied border) is fitted with the room.
    connect(this, &QGraphicsScene::sceneRectChanged, this, [this] {
        if (!m_fitMargins.isNull())
            FitViews();
    });

    using namespace Workspace;
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::COPY_SCENE_ITEMS, this,
                                            SIGNAL(copySceneItemsStarted(const std::string&)), false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::RENDERING_STARTED, this,
                                            SIGNAL(renderingStarted(bool)), false);
    Util::ObjectsConnector::registerReceiver(
        TirvaneInt::IObjectsConnectorID::COPY_SELECTED_SCENE_ITEMS_TO_CLIPBOARD, this,
        SLOT(onCopySelectedSceneItemsToClipboard()), false);
    Util::ObjectsConnector::registerReceiver(
        IObjectsConnectorID::PASTE_SCENE_ITEMS, this,
        SLOT(onPasteSelectedSceneItemsFromClipboard(const std::string&, const QPointF&)), false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::SCENE_BACKGROUND_MODE_CHANGED, this,
                                             SLOT(onSceneBgModeChanged(SceneBackgroundMode)), false);
    // Comes last, because the builder receives this scene and should find the canvas in place.
    RebuildShapeItems();
}

WorkspaceScene::~WorkspaceScene()
{
    // The document may live on in the core cache, under another scene later: withdraw only ourselves.
    if (m_drawer)
        m_drawer->ReleaseDrawable(this);
    // The view keeps its scale when the scene goes, so it is put back to 100 percent, with the
    // drag tip switched off meanwhile.
    if (!views().isEmpty()) {
        if (auto* view = dynamic_cast<IScalableView*>(views().first())) {
            view->EnableDragTip(false);
            view->ScaleToPercent(100);
            view->EnableDragTip(true);
        }
    }
}

CanvasItem* WorkspaceScene::GetCanvasItem() const
{
    return m_canvas.data();
}

void WorkspaceScene::Update() const
{
    if (m_canvas)
        m_canvas->Update();
}

void WorkspaceScene::RebuildShapeItems()
{
    ShapeItemBuilder builder;
    {
        std::lock_guard<std::mutex> lock(SceneShapeBuilderMutex());
        // Copied under the lock and called after it: a builder that itself calls
        // SetShapeItemBuilder would otherwise block on the mutex, which is not recursive.
        builder = SceneShapeBuilder();
    }
    if (!builder || !m_drawer)
        return;
    builder(*this, m_drawer->GetShapes(DovizIded::ShapeTypeMask::ALL));
}

// In overlay mode the topmost item stands for the image, in the other modes the canvas does. With
// nothing to measure the result is an empty rectangle.
QRectF WorkspaceScene::SourceRect() const
{
    if (m_mode == SceneBgOverlay) {
        const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
        return all.isEmpty() ? QRectF() : all.first()->sceneBoundingRect();
    }
    return m_canvas ? m_canvas->sceneBoundingRect() : QRectF();
}

// More than a getter: it also refills the dashed border's region and may request a repaint.
QRectF WorkspaceScene::GetBackgroundRect()
{
    RecalculateBackground(SourceRect());
    return m_backgroundRect;
}

// Extends rect by the bounds of visible items that reach outside, and returns their pad colour, or
// transparent if there are none. A canvas of 100x100 at (0, 0) and bounds of 120x120 at (-10, -10)
// give the latter. Items come from top to bottom, so the lowest of them decides the colour.
QColor WorkspaceScene::RecalculateBackground(QRectF rect)
{
    QColor pad = Qt::transparent;
    m_borderDash->ResetRegion(QRegion());
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        if (!item->isVisible())
            continue;
        const auto* bound = dynamic_cast<const ITransBoundable*>(item);
        if (!bound || bound->IsInside())
            continue;
        pad = bound->GetPadColor();
        rect = rect.united(bound->GetTransBoundRect());
        if (bound->HasRegion())
            m_borderDash->AddRegion(bound->GetRegion());
    }
    // drawBackground calls this on each paint, so an unconditional update would make every repaint
    // request the next one. The null rectangle passed to update means the whole scene.
    if (!qFuzzyCompare(rect.x(), m_backgroundRect.x()) || !qFuzzyCompare(rect.y(), m_backgroundRect.y()) ||
        !qFuzzyCompare(rect.width(), m_backgroundRect.width()) ||
        !qFuzzyCompare(rect.height(), m_backgroundRect.height())) {
        m_backgroundRect = rect;
        update(QRectF());
    }
    return pad;
}

void WorkspaceScene::SetFitMargins(const QMarginsF& margins)
{
    if (margins == m_fitMargins)
        return;
    m_fitMargins = margins;
    FitViews();
}

void WorkspaceScene::FitViews()
{
    // Views of other classes have no fit margins to follow and are passed over.
    for (QGraphicsView* view : views()) {
        if (auto* workspace = dynamic_cast<WorkspaceView*>(view))
            workspace->FollowFitMargins();
    }
}

void WorkspaceScene::SetBackgroungColor(const QColor& color)
{
    m_sceneColor = color;
    // The colour is painted by drawBackground; the transparent brush keeps the base class from
    // filling the scene itself.
    setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
}

void WorkspaceScene::onSceneBgModeChanged(SceneBackgroundMode mode)
{
    // Requests no repaint: the new mode shows with the next drawing.
    m_mode = mode;
}

void WorkspaceScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    // During Render the uncovered parts must stay transparent instead of taking the scene colour.
    if (m_rendering)
        return;
    if (views().isEmpty()) {
        QGraphicsScene::drawBackground(painter, rect);
        return;
    }
    QGraphicsView* view = views().first();
    painter->save();
    QGraphicsScene::drawBackground(painter, rect);
    painter->setPen(Qt::NoPen);
    // From here on the painter works in viewport pixels, the units of the bands below.
    painter->resetTransform();
    painter->setBrush(QBrush(m_sceneColor, Qt::SolidPattern));
    const QRectF viewport(QPointF(0, 0), QSizeF(view->viewport()->size()));
    if (m_mode == SceneBgSideBySide) {
        painter->drawRect(viewport);
    } else {
        QRectF source;
        if (m_mode == SceneBgDefault)
            source = m_canvas ? m_canvas->sceneBoundingRect() : QRectF();
        else if (m_mode == SceneBgOverlay)
            source = SourceRect();
        // Must run before m_backgroundRect is read, because it brings that rectangle up to date.
        const QColor pad = RecalculateBackground(source);
        const QRectF background = MapSceneRectToViewport(view, m_backgroundRect);
        FillSceneBands(painter, viewport, background);
        // Fills the ring between the image and the extended background. With a background of
        // 600x400 and a source of 560x360 in its middle, the ring is 20 pixels wide on each side.
        if (pad != QColor(Qt::transparent)) {
            painter->setBrush(QBrush(pad, Qt::SolidPattern));
            FillSceneBands(painter, background, MapSceneRectToViewport(view, source));
        }
    }
    painter->restore();
}

// Returns null on a wrong thread and also when Render has nothing to paint, so callers must check
// the result.
SP<Proc::IDataVideo> WorkspaceScene::GetVideo(const Proc::CropInfo& crop)
{
    // The items are widgets' business: they are painted on the interface thread only.
    if (QThread::currentThread() != thread()) {
        LOG(ERROR) << "The workspace scene is flattened on the interface thread only";
        return nullptr;
    }
    // The document's events that are already on their way change the items first (the last undo, say),
    // so the picture is the document as it is, not as the scene last heard of it.
    Util::FunctorExecutionForwarder::RunQueuedCalls();
    return Render(crop);
}

SP<Proc::IDataVideo> WorkspaceScene::Render(const Proc::CropInfo& crop)
{
    const QRectF background = GetBackgroundRect();
    // Has to follow GetBackgroundRect, which fills the region again; otherwise the dashed border
    // would end up in the picture.
    m_borderDash->ResetRegion(QRegion());
    // Margins count in signed arithmetic: margins as large as the picture leave nothing.
    const qint64 width = qint64(qRound(background.width())) - qint64(crop.left) - qint64(crop.right);
    const qint64 height = qint64(qRound(background.height())) - qint64(crop.top) - qint64(crop.bottom);
    // A background 1000 wide with 600 cut on the left and 400 on the right leaves 0, and there is
    // no picture.
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return nullptr;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;

    emit renderingStarted(true);
    m_rendering = true;
    QGraphicsPixmapItem* standIn = nullptr;
    const Core::ScopedFunctionCall finish(nullptr, [&] {
        if (standIn) {
            removeItem(standIn);
            delete standIn;
        }
        if (m_canvas)
            m_canvas->show();
        m_rendering = false;
        emit renderingStarted(false);
    });
    // The canvas may show a frame other than the one to flatten. It is then hidden, and the right
    // frame is painted through a temporary item.
    if (m_drawer && !m_drawer->IsShownFrameToFlatten()) {
        if (m_canvas)
            m_canvas->hide();
        standIn = new QGraphicsPixmapItem(m_imageUtils->FrameToPixmap(m_drawer->GetFrameToFlatten()));
        standIn->setPos(0, 0);
        addItem(standIn);
        // In the canvas's place: the items over the canvas (shapes at its z too) stay over the stand-in.
        if (m_canvas) {
            standIn->setZValue(m_canvas->zValue());
            // stackBefore decides only between siblings with the same z value, so the value is set
            // first.
            standIn->stackBefore(m_canvas);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A new QImage holds undefined pixels, and painting transparent over them normally would
    // change nothing. Source mode overwrites them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The source has the same size as the image, so nothing is scaled; the crop only shifts its
    // corner.
    render(&painter, QRectF(image.rect()),
           QRectF(background.x() + crop.left, background.y() + crop.top, image.width(), image.height()),
           Qt::KeepAspectRatio);
    // Ends the painting before the image is read for the conversion.
    painter.end();
    return RudidUtil::ImageUtils::ImageToFrame(image);
}

// Finds the topmost item under the point that takes drops itself; null means that the drop belongs
// to the scene.
QGraphicsItem* WorkspaceScene::DropTargetAt(const QPointF& position) const
{
    for (QGraphicsItem* item : items(position, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform())) {
        auto* sceneItem = dynamic_cast<ISceneItem*>(item);
        if (sceneItem && sceneItem->GetGraphicsItem() && sceneItem->GetGraphicsItem()->acceptDrops())
            return item;
    }
    return nullptr;
}

void WorkspaceScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    QGraphicsScene::dragEnterEvent(event);
    DragAndDropBase* drag = GetDrag();
    if (drag && drag->DragEnter(event->mimeData()))
        event->acceptProposedAction();
}

void WorkspaceScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    if (DropTargetAt(event->scenePos())) {
        QGraphicsScene::dragMoveEvent(event);
        return;
    }
    // The base class would refuse the move where no item takes it, and then no drop would follow.
    // Accepting keeps the drag alive for dropEvent.
    event->acceptProposedAction();
}

void WorkspaceScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    if (DropTargetAt(event->scenePos())) {
        QGraphicsScene::dropEvent(event);
        return;
    }
    DragAndDropBase* drag = GetDrag();
    if (drag && drag->Drop(event->mimeData()))
        event->acceptProposedAction();
}

// Writes one collection per class id, because ParsePastedShapes looks the shapes up by class.
// Without a selection the text is empty, and the copy slot then sends nothing.
std::string WorkspaceScene::SerializeSelectedItems() const
{
    std::map<std::string, std::vector<const ISelectable*>> selected;
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        const auto* selectable = dynamic_cast<const ISelectable*>(item);
        if (selectable && selectable->IsSelected())
            selected[selectable->GetClassId()].push_back(selectable);
    }
    if (selected.empty())
        return std::string();
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    for (const auto& section : selected) {
        const SP<RudidUtil::ISerializerCollection> list = writer->CreateCollection(section.first);
        for (const ISelectable* item : section.second)
            list->AddElement()->WriteObject(COPIPASTE_SERIALIZE_SHAPE_NAME, *item);
    }
    return writer->ToString();
}

void WorkspaceScene::onCopySelectedSceneItemsToClipboard()
{
    const std::string text = SerializeSelectedItems();
    if (!text.empty())
        emit copySceneItemsStarted(text);
}

std::vector<DovizIded::ShapeInfo> WorkspaceScene::ParsePastedShapes(const std::string& text,
                                                                    const QPointF& position)
{
    std::vector<DovizIded::ShapeInfo> shapes;
    // Checked before the text is parsed, so an oversized paste costs no parsing.
    if (text.size() > MAX_PASTE_TEXT_SIZE) {
        LOG(ERROR) << "Pasted scene items are refused: " << text.size() << " bytes";
        return shapes;
    }
    try {
        const SP<RudidUtil::SerializerString> reader = RudidUtil::SerializerString::Create(text);
        for (const std::string& classId : DovizIded::ShapeInfo::GetSerializableClassIdList()) {
            const SP<const RudidUtil::ISerializerCollection> list = reader->GetCollection(classId);
            if (!list)
                continue;
            for (std::size_t i = 0; i < list->Count(); ++i) {
                DovizIded::ShapeInfo shape(DovizIded::ShapeInfo::CreateRecord(classId));
                const SP<const RudidUtil::ISerializer> element = list->At(i);
                // An element that is missing, unreadable or empty is skipped, and the others are
                // still pasted.
                if (!element || !element->ReadObject(COPIPASTE_SERIALIZE_SHAPE_NAME, shape) ||
                    shape.IsEmpty())
                    continue;
                // The id read from the text belongs to the copied shape; NEW_ID keeps the pasted
                // one from passing for it. Every shape gets the paste position, whatever position
                // it had.
                shape->id = DovizIded::ShapeInfoBase::NEW_ID;
                shape->position.x = position.x();
                shape->position.y = position.y();
                shapes.push_back(shape);
            }
        }
    } catch (...) {
        LOG(ERROR) << "Cannot paste scene items: " << boost::current_exception_diagnostic_information();
        // An exception drops the shapes read so far, so a broken text is not pasted in part.
        shapes.clear();
    }
    return shapes;
}

void WorkspaceScene::onPasteSelectedSceneItemsFromClipboard(const std::string& text, const QPointF& position)
{
    const std::vector<DovizIded::ShapeInfo> shapes = ParsePastedShapes(text, position);
    if (m_drawer)
        m_drawer->ApplyShapes(shapes);
}

}  // namespace Tirvane
}  // namespace Zelbor
