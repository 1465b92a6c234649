/*
 * Shows a pasted image on the canvas as a movable item with a close button and keeps it in step
 * with its stored record. Setup takes a record in: it reloads the image when the saved flag flips,
 * then passes pen, opacity, scale, shadow and rounding to the outlined item. Corrections the item
 * makes itself, such as shrinking to fit, go back to the drawer through SendRecord. Paste flattens
 * the image into the canvas picture, while the menu actions copy, cut or remove it.
 */
#include <TirvaneCopyPaste/CopyPasteOptions.h>
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItem.h>
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItemImpl.h>
#include <TirvaneCopyPaste/SceneItems/PixmapGroupItem.h>

#include <TirvaneDrawingTools/SceneItems/CloseItem.h>

#include <TirvaneUtil/UI/SceneItems/SceneItemType.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

namespace {

constexpr double ITEM_EPSILON = 1e-5;

// Shows the hidden items again when it goes, also when an exception passes.
class HiddenItems
{
public:
    ~HiddenItems()
    {
        for (QGraphicsItem* item : m_items)
            item->show();
    }
    void Hide(QGraphicsItem* item)
    {
        item->hide();
        m_items.push_back(item);
    }

private:
    std::vector<QGraphicsItem*> m_items;
};

// The canvas is recognised by a property, which only a QGraphicsObject can carry; for a plain
// graphics item toGraphicsObject gives null and the answer is false.
bool IsMainCanvas(QGraphicsItem* item)
{
    const QObject* object = item->toGraphicsObject();
    return object && object->property(PropertyConstants::MAIN_CANVAS).toBool();
}

}  // namespace

PixmapGroupItem::PixmapGroupItem(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                                 const DovizIded::PixmapInfo& record, QGraphicsItem* parent)
    : PixmapGroupItemBase(view, *drawer, parent),
      m_record(record),
      m_drawer(drawer),
      m_outlined(new OutlinedPixmapItem(this, view)),
      m_bounds(std::make_unique<TirvaneDrawingTools::TransBoundable>(this))
{
    SetShapeProvider(m_outlined->GetImpl());
    SetInfoBase(&m_record);
    SetInfoScale(&m_record.scale);
    AddItem(SceneItemType::MainItem, m_outlined);
    auto* close = new TirvaneDrawingTools::CloseItem(this, this, {0, 0, 0, 0, -1, 0, 0, -1, 1, 1, 0, 0},
                                                     QStringLiteral("CloseItemButton"));
    AddItem(SceneItemType::CloseButton, close);
    AddNonRotatible(close);
    setFlag(QGraphicsItem::ItemIsMovable, true);

    // m_record was copied from the same record, so the two flags would be equal. Clearing this one
    // makes Setup see a change for a saved record and load its image.
    m_record.saved = false;
    Setup(record);
    // Needs the source pixmap, so it has to follow Setup; without an image it does nothing.
    CheckScale();

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                      SIGNAL(copyFrameToClipboard(const SP<const Proc::IDataVideo>&)));
    // The signal's bool arrives as ignoreViewScale: true gives a shadow computed for zoom 1, false
    // one for the view's current zoom.
    ObjectsConnector::registerReceiver(Int::RENDERING_STARTED, this, SLOT(UpdateShadow(bool)));
}

PixmapGroupItem::~PixmapGroupItem() = default;

OutlinedPixmapItemImpl* PixmapGroupItem::GetImpl() const
{
    return m_outlined->GetImpl();
}

void PixmapGroupItem::Setup(const DovizIded::ShapeInfoBase& shape)
{
    const DovizIded::PixmapInfo& record = shape.ToPixmapInfo();
    // Compared before m_record is overwritten; after the assignment the difference would be lost.
    const bool visibilityChanged = record.saved != m_record.saved;
    m_record = record;
    if (visibilityChanged)
        LoadPixmap();
    setVisible(m_record.saved);
    // An unsaved record just hides the item, and the settings below wait until a saved one comes
    // in.
    if (!m_record.saved)
        return;
    const DovizIded::PixmapInfoDetails::RenderingType& rendering = m_record.RenderingSettings();
    SetStackOrder(m_record.stackOrder);
    GetImpl()->SetOutlinePen(rendering);
    // setGraphicsEffect takes ownership and deletes the effect it replaces, so a new object can be
    // made on each call. The stored 0 to 255 becomes 0 to 1; 51, for instance, gives 0.2.
    auto* opacity = new QGraphicsOpacityEffect();
    opacity->setOpacity(rendering.opacity / 255.0);
    m_outlined->setGraphicsEffect(opacity);
    SetScaleImpl(m_record.scale);
    UpdateShadow(false);
    // Rounding is part of the shown pixmap, so a new factor means setting the source again. That
    // scans pixels and regroups the children, hence the check for a real change.
    if (std::fabs(GetImpl()->GetRoundingFactor() - rendering.roundingRadius) > ITEM_EPSILON) {
        GetImpl()->SetRoundingFactor(rendering.roundingRadius);
        GetImpl()->SetPixmap(GetImpl()->GetSourcePixmap());
    }
    SetPosition();
    m_bounds->Update();
}

// Fetches the image for m_record, which must already hold the new record. An unsaved record or a
// missing image results in a null pixmap.
void PixmapGroupItem::LoadPixmap()
{
    prepareGeometryChange();
    ++m_loads;
    if (!m_record.saved) {
        GetImpl()->SetPixmap(QPixmap());
        return;
    }
    const SP<Proc::IDataVideo> image = shapes.GetShapeImage(m_record.id, -1);
    GetImpl()->SetPixmap(image ? Util::ImageUtils::FrameToPixmap(image) : QPixmap());
    const bool rectangular = GetImpl()->PixmapIsRectangular();
    DovizIded::PixmapInfoDetails::RenderingType& rendering = m_record.RenderingSettings();
    // The flag follows from the loaded pixels, not from the record, so a record that disagrees is
    // corrected and sent back. The panel shows or hides its rounding controls by it.
    if (rendering.isRectangular != rectangular) {
        rendering.isRectangular = rectangular;
        SendRecord();
    }
}

// Writes the record to the drawer. An Exception does not reach the caller but goes out as the
// statisticError signal, with an empty description if none was attached.
void PixmapGroupItem::SendRecord()
{
    try {
        DovizIded::ShapeInfoBase::Ptr stored;
        shapes.ApplyShape(DovizIded::ShapeInfo(m_record), stored);
    } catch (const Exception& error) {
        const std::string* description = boost::get_error_info<TagDescription>(error);
        emit statisticError(error.what(), description ? *description : std::string());
    }
}

// Shrinks an image that does not fit the scene together with its close button and rotate grips. At
// zoom 1, a 4000 by 3000 source in a 1000 by 800 scene with 20 by 20 of extras has 980 by 780
// left. The factor is min(0.245, 0.26) = 0.245, giving 980 by 735, unless MinimumFitScale is
// larger. One factor serves both axes, which keeps the proportions.
void PixmapGroupItem::CheckScale()
{
    QGraphicsView* graphicsView = GetView();
    const QPixmap& source = GetImpl()->GetSourcePixmap();
    if (!graphicsView || source.isNull())
        return;
    QSizeF extra;
    for (SceneItemType type : {SceneItemType::CloseButton, SceneItemType::RotateGrip})
        for (ISceneItem* item : GetItems(type)) {
            const QSizeF size = item->GetGraphicsItem()->boundingRect().size();
            extra += size;
        }
    const QSizeF size(source.width() * m_record.scale.X, source.height() * m_record.scale.Y);
    const QRectF sceneRect = graphicsView->sceneRect();
    if (sceneRect.contains(QRectF(QPointF(0, 0), size + extra)))
        return;
    const double z = graphicsView->transform().m11() > 0 ? graphicsView->transform().m11() : 1.0;
    const double width = sceneRect.width() - extra.width() / z;
    const double height = sceneRect.height() - extra.height() / z;
    const double factor =
        std::max(MinimumFitScale, std::min(width / source.width(), height / source.height()));
    SetScaleImpl(DovizIded::ScaleType(factor, factor));
    SendRecord();
}

// Finds the image scale for a target size that includes the outline. Half the pen lies outside on
// each side, so the outline adds one full pen width per axis. With a relative t of 0.1 and a
// target of 220 by 110, the inset is 110 * 0.1 / 1.1 = 10, leaving 210 by 100; an item of 420 by
// 200 thus gets 0.5 on both axes.
DovizIded::ScaleType PixmapGroupItem::ComputeScale(const QSizeF& target) const
{
    const double t = m_record.RenderingSettings().outlineThickness;
    if (std::fabs(t) <= ITEM_EPSILON)
        return PixmapGroupItemBase::ComputeScale(target);
    const QRectF item = GetImpl()->GetItemRect();
    // An empty item would mean a division by zero below, so the base class decides.
    if (item.width() <= 0 || item.height() <= 0)
        return PixmapGroupItemBase::ComputeScale(target);
    const double inset = CopyPasteOptions::OutlinePolicyAbsolute()
                             ? t
                             : std::min(target.width(), target.height()) * t / (t + 1);
    return DovizIded::ScaleType((target.width() - inset) / item.width(),
                                (target.height() - inset) / item.height());
}

// Rebuilds the drop shadow from the record. Its offset is 5% of the source's shorter side, times
// the larger scale and the zoom, but at least 5. A 400 by 300 source at scale and zoom 1 gives 15;
// directions 1 and 2 then mean offsets of 15 and -15, and a shadowBlur of 0.25 a blur radius of 15
// * 0.25 * 10 = 37.5. Direction 0 on both axes leaves offset and blur at zero.
void PixmapGroupItem::UpdateShadow(bool ignoreViewScale)
{
    const DovizIded::PixmapInfoDetails::RenderingType& rendering = m_record.RenderingSettings();
    if (!rendering.shadowEnabled) {
        // Setting a null effect removes and deletes the current one.
        GetImpl()->setGraphicsEffect(nullptr);
    } else {
        auto* shadow = new QGraphicsDropShadowEffect();
        const Proc::Color& c = rendering.shadowColor;
        shadow->setColor(QColor(c.r, c.g, c.b, ShadowAlpha));
        const QPixmap& source = GetImpl()->GetSourcePixmap();
        const double m = std::min(source.width(), source.height());
        const double s = std::max(m_record.scale.X, m_record.scale.Y);
        QGraphicsView* graphicsView = GetView();
        const double z = ignoreViewScale || !graphicsView ? 1.0 : graphicsView->transform().m11();
        const double magnitude = std::max(5.0, z * m * 0.05 * s);
        const auto offset = [magnitude](int direction) {
            return direction == 1 ? magnitude : direction == 2 ? -magnitude : 0.0;
        };
        const int dx = static_cast<int>(offset(rendering.shadowOffsetX));
        const int dy = static_cast<int>(offset(rendering.shadowOffsetY));
        shadow->setOffset(dx, dy);
        shadow->setBlurRadius(std::max(std::abs(dx), std::abs(dy)) * rendering.shadowBlur * 10);
        GetImpl()->setGraphicsEffect(shadow);
    }
    if (!ignoreViewScale)
        m_bounds->Update();
}

void PixmapGroupItem::SetViewScale(double scale)
{
    PixmapGroupItemBase::SetViewScale(scale);
    // The shadow's size includes the zoom, so it has to be rebuilt whenever the zoom changes.
    UpdateShadow(false);
    RepositionAndRotate();
}

void PixmapGroupItem::ScaleChanged()
{
    // Outline width and shadow offset are both derived from the scaled size, so the pen and the
    // effect are set anew.
    GetImpl()->SetOutlinePen(m_record.RenderingSettings());
    UpdateShadow(false);
}

void PixmapGroupItem::TransBoundableUpdate()
{
    m_bounds->Update();
}

QColor PixmapGroupItem::GetPadColor() const
{
    return m_bounds->GetPadColor();
}

bool PixmapGroupItem::IsInside() const
{
    return m_bounds->IsInside();
}

bool PixmapGroupItem::HasRegion() const
{
    return m_bounds->HasRegion();
}

QRegion PixmapGroupItem::GetRegion() const
{
    return m_bounds->GetRegion();
}

QRectF PixmapGroupItem::GetTransBoundRect() const
{
    return m_bounds->GetTransBoundRect();
}

// Flattens the scene while other items are hidden, then applies the record together with that
// frame. Without a source image nothing happens, and without a frame the record is not applied.
void PixmapGroupItem::Paste()
{
    if (GetImpl()->GetSourcePixmap().isNull())
        return;
    SP<Proc::IDataVideo> frame;
    {
        HiddenItems hidden;
        if (QGraphicsScene* graphicsScene = scene()) {
            // Items that stay visible: this one, the outlined item, and the children of both
            // levels inside it. The close button is not among them and so stays out of the
            // flattened picture.
            const QList<QGraphicsItem*> own = [this] {
                QList<QGraphicsItem*> list{this, m_outlined};
                list += m_outlined->childItems();
                list += GetImpl()->childItems();
                return list;
            }();
            for (QGraphicsItem* item : graphicsScene->items()) {
                // Items already invisible are passed over, so they are not shown by mistake when
                // HiddenItems restores the rest.
                if (!item->isVisible() || own.contains(item) || IsMainCanvas(item))
                    continue;
                hidden.Hide(item);
            }
        }
        frame = shapes.GetFlattenedFrame();
        if (frame)
            shapes.ApplyShapeWithFrames(DovizIded::ShapeInfo(m_record), {frame});
    }
}

// Sends the source image out for the clipboard, without the outline, shadow or scale seen on the
// canvas.
void PixmapGroupItem::CopySource()
{
    const QImage image = GetImpl()->GetSourcePixmap().toImage();
    emit copyFrameToClipboard(RudidUtil::ImageUtils::ImageToFrame(image));
}

void PixmapGroupItem::OnMenuActionTriggered(MenuActionType actionType)
{
    if (!IsEnabled())
        return;
    switch (actionType) {
        case MenuActionType::Copy:
            CopySource();
            break;
        case MenuActionType::Cut:
            Close();
            CopySource();
            break;
        case MenuActionType::Remove:
            Close();
            break;
        default:
            break;
    }
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
