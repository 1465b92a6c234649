/*
 * Shows a cut-out object as a movable, scalable pixmap and writes its changes back to the
 * document. Setup takes over the shape's record, reloads the picture when it may be stale and fits
 * the view once; SetVideo shows a frame from outside and marks the picture for reloading at the
 * next Setup. Apply compares the item's record with the stored shape and either leaves the work to
 * the base class or renders the moved object anew. m_record is handed to the base class by address
 * and is the state that these steps share.
 */
#include <TirvaneBackgroundRemove/DrawingTool/PixmapGroupItem.h>

#include <TirvaneUtil/UI/SceneItems/SceneItemType.h>
#include <TirvaneUtil/UI/UIDefaultValue.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>

#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

using TirvaneDrawingTools::PixmapGroupItemBase;

// One object serves as both the picture and the group's ShapeProvider, so the group's geometry
// comes from the pixmap itself.
PixmapGroupItem::PixmapItemShapeProvider::PixmapItemShapeProvider(ISceneItem* owner, const QPixmap& pixmap)
    : PixmapItem(owner, pixmap), ShapeProvider(this)
{
    setFlag(QGraphicsItem::ItemStacksBehindParent, true);
    setTransformationMode(Qt::SmoothTransformation);
    // The item's shape is its whole rectangle, so transparent pixels of the cut-out count as hits
    // too.
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
}

PixmapGroupItem::PixmapItemShapeProvider::~PixmapItemShapeProvider() = default;

void PixmapGroupItem::PixmapItemShapeProvider::SetPixmap(const QPixmap& pixmap)
{
    // Qt has to be told before the bounding rectangle changes, or the scene keeps using the old
    // area. ShapeProvider::Setup comes last because it needs the new pixmap in place.
    prepareGeometryChange();
    PixmapItem::SetPixmap(pixmap);
    ShapeProvider::Setup();
}

QRectF PixmapGroupItem::PixmapItemShapeProvider::GetItemBoundingRect() const
{
    return GetTransformedBoundingRect();
}

PixmapGroupItem::PixmapGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer,
                                 const QPixmap& pixmap, const DovizIded::ForegroundInfo& record,
                                 QGraphicsItem* parent)
    : PixmapGroupItemBase(view, drawer, parent), m_record(record)
{
    m_provider = new PixmapItemShapeProvider(this, pixmap);
    SetShapeProvider(m_provider);
    // The base is given addresses inside m_record. Setup therefore assigns to m_record, which
    // keeps these addresses valid.
    SetInfoBase(&m_record);
    SetInfoScale(&m_record.scale);
    AddItem(SceneItemType::MainItem, m_provider);
    m_provider->setFlag(QGraphicsItem::ItemStacksBehindParent, true);
    setZValue(UIDefaultValue::ZValue::ForegroundItem);
    setFlag(QGraphicsItem::ItemIsMovable, true);

    // m_record is already a copy of the record, so Setup would see no change of the saved flag.
    // Clearing it first makes a saved record load its picture.
    m_record.saved = false;
    Setup(record);

    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::COPY_FRAME_TO_CLIPBOARD, this,
                                            SIGNAL(copyFrameToClipboard(const SP<const Proc::IDataVideo>&)));
}

PixmapGroupItem::~PixmapGroupItem() = default;

void PixmapGroupItem::Setup(const DovizIded::ShapeInfoBase& shape)
{
    const DovizIded::ForegroundInfo& record = shape.ToForegroundInfo();
    // The picture is stale after SetVideo, when the saved flag changes, or when the image revision
    // differs from the loaded one; the revision is asked for only if the first two say no. The
    // comparison has to come before m_record is overwritten.
    bool reload = m_reload || record.saved != m_record.saved;
    if (!reload)
        reload = shapes.GetShapeImageRevision(record.id, -1) != m_loadedVersion;
    m_record = record;
    if (reload)
        LoadPixmap();
    setVisible(m_record.saved);
    if (m_record.saved) {
        // CheckScale measures the item in the scene, so scale and position have to be applied
        // before it. For an unsaved record all three are skipped and the item is just hidden.
        SetScaleImpl(m_record.scale);
        SetPosition();
        CheckScale();
    }
}

void PixmapGroupItem::LoadPixmap()
{
    prepareGeometryChange();
    m_reload = false;
    if (m_record.saved) {
        const SP<Proc::IDataVideo> image = shapes.GetShapeImage(m_record.id, -1);
        m_provider->SetPixmap(image ? Util::ImageUtils::FrameToPixmap(image) : QPixmap());
        // Kept for the comparison in Setup: while the revision stays the same, later calls can
        // keep this picture.
        m_loadedVersion = shapes.GetShapeImageRevision(m_record.id, -1);
    } else {
        m_provider->SetPixmap(QPixmap());
    }
}

void PixmapGroupItem::SetVideo(const SP<Proc::IDataVideo>& frame)
{
    prepareGeometryChange();
    m_provider->SetPixmap(frame ? Util::ImageUtils::FrameToPixmap(frame) : QPixmap());
    // The frame shown is not the stored shape image, so the next Setup has to load that one even
    // if its revision is unchanged.
    m_reload = true;
}

// Finds the zoom at which the image and an object P reaching past its edge fit the view, with room
// for the grips in G. The overhang counts on both sides, and the grip margin is taken off the
// view's pixels. For a 1000x800 image, P at (900, 100) sized 200x200, G sized 240x240 and a
// 600x500 view: ex = 101 and ey = 0, so sx = 520/1202 and sy = 420/800; the smaller gives about
// 43.3 percent.
double PixmapGroupItem::FitPercent(const QRectF& P, const QRectF& G, double width, double height,
                                   double viewWidth, double viewHeight, double minimumPercent)
{
    const double ex = std::max({0.0, P.x() + P.width() + 1 - width, -P.x()});
    const double ey = std::max({0.0, P.y() + P.height() + 1 - height, -P.y()});
    const double sx = (viewWidth - 2 * (G.width() - P.width())) / (width + 2 * ex);
    const double sy = (viewHeight - 2 * (G.height() - P.height())) / (height + 2 * ey);
    // A viewport narrower than the grips would give no zoom at all: keep to the view's lower limit.
    return std::max(std::min(sx, sy) * 100.0, minimumPercent);
}

void PixmapGroupItem::CheckScale()
{
    if (m_viewFitted)
        return;
    // Set before the checks below, so the fit is tried once per item, even when there is no view
    // or scene yet. Later Setup calls then leave the user's zoom and scrolling alone.
    m_viewFitted = true;
    QGraphicsView* graphicsView = GetView();
    if (!graphicsView || !scene())
        return;
    const QRectF P = m_provider->mapToScene(m_provider->boundingRect()).boundingRect();
    QRectF G = P;
    // G grows from the picture to take in the rotate grips, so that they are brought into view as
    // well.
    for (ISceneItem* grip : GetItems(SceneItemType::RotateGrip)) {
        const QGraphicsItem* item = grip->GetGraphicsItem();
        G |= item->mapToScene(item->boundingRect()).boundingRect();
    }
    const QRect viewport = graphicsView->viewport()->rect();
    if (viewport.contains(graphicsView->mapFromScene(G).boundingRect()))
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    shapes.GetImageSize(-1, width, height);
    // An object that lies within the image, grips included, is only scrolled to, with a margin of
    // one pixel. The zoom changes only when something reaches past the image.
    if (QRectF(0, 0, width, height).contains(G)) {
        graphicsView->ensureVisible(G, 1, 1);
        return;
    }
    auto* scalable = dynamic_cast<IScalableView*>(graphicsView);
    if (!scalable)
        return;
    scalable->ScaleToPercent(FitPercent(P, G, width, height, viewport.width(), viewport.height(),
                                        scalable->GetRestrictionForScale(IScalableView::ScaleMinimum)));
}

// Leaves the work to the base class when the shape is not stored, adaptation is 0, or neither
// coordinate moved by more than 1e-5. With adaptation on, moving x from 0.5 to 0.6 renders anew,
// while a change of scale alone goes to the base. An Exception ends here and is reported through
// statisticError.
void PixmapGroupItem::Apply()
{
    try {
        const DovizIded::ShapeInfo current = shapes.GetShape(m_record.id, -1);
        const DovizIded::ForegroundInfo* stored = current.IsEmpty() ? nullptr : &current->ToForegroundInfo();
        const DovizIded::ForegroundInfoDetails::RenderingType& rendering = m_record.RenderingSettings();
        if (!stored || rendering.adaptation == 0 ||
            (std::fabs(m_record.position.x - stored->position.x) <= 1e-5 &&
             std::fabs(m_record.position.y - stored->position.y) <= 1e-5)) {
            PixmapGroupItemBase::Apply();
            return;
        }
        RenderMovedObject();
    } catch (const Exception& error) {
        const std::string* description = boost::get_error_info<TagDescription>(error);
        emit statisticError(error.what(), description ? *description : std::string());
    }
}

// Runs the background-removal effect on the current frame with the record's edge, position and
// scale values, then stores the shape together with the rendered frame.
void PixmapGroupItem::RenderMovedObject()
{
    const DovizIded::ForegroundInfoDetails::RenderingType& rendering = m_record.RenderingSettings();
    std::vector<SP<Proc::IDataVideo>> frames{shapes.GetCurrentFrame()};
    Proc::SettingsEffectRemoveBackground effect;
    effect.Value1 = rendering.edgeBlur;
    effect.Value2 = rendering.edgeShift;
    effect.Value3 = rendering.adaptation;
    effect.PositionX = m_record.position.x;
    effect.PositionY = m_record.position.y;
    effect.ScaleX = m_record.scale.X;
    effect.ScaleY = m_record.scale.Y;
    const DovizIded::IEffectSettings::Ptr settings(new DovizIded::RemoveBackgroundSettings(effect));
    const DovizIded::IDovizIdedShape::ShapeFrames rendered = shapes.RenderFrames(frames, settings, false);
    // An empty result leaves a null frame in the list, so the list keeps its single entry.
    frames.front() = rendered.empty() ? SP<Proc::IDataVideo>() : rendered.front().second;
    DovizIded::ForegroundInfo record(m_record);
    // The rendered frame goes along with the shape, so the stored record turns rendering by the
    // drawer off. This is done on a copy, and m_record keeps its own flag.
    record.RenderingSettings().renderByDrawer = false;
    shapes.ApplyShapeWithFrames(DovizIded::ShapeInfo(record.Clone()), frames);
}

void PixmapGroupItem::OnMenuActionTriggered(MenuActionType actionType)
{
    if (actionType != Copy || !IsEnabled())
        return;
    // Copies the pixmap as it is held, without the item's scale or rotation in the scene.
    const QImage image = m_provider->pixmap().toImage();
    const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(image);
    emit copyFrameToClipboard(frame);
}

void PixmapGroupItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    PixmapGroupItemBase::mousePressEvent(event);
    m_pressPosition = pos();
}

void PixmapGroupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsView* graphicsView = GetView();
    if (graphicsView && scene()) {
        const QRectF bounds = mapToScene(boundingRect()).boundingRect();
        // Only a complete miss sends the object back; a partial overlap with the scene rectangle
        // keeps the move.
        if (!bounds.intersects(graphicsView->sceneRect())) {
            // Dragged completely off the image: back to where the press happened (turned or not, the
            // group turns about its own centre, so its position alone puts it back).
            setPos(m_pressPosition);
            // Both steps come before the base's release handling, which then finds the item
            // already back in place.
            ForgetMove();
        }
    }
    PixmapGroupItemBase::mouseReleaseEvent(event);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
