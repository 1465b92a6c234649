#include <TirvaneUtil/UI/CanvasItem.h>

#include <TirvaneUtil/UI/AreaResampler.h>
#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// The whole-number zoom of a transform that only scales (both sides alike) and moves, or 0.
int WholeZoom(const QTransform& transform)
{
    if (transform.type() > QTransform::TxScale)
        return 0;
    const double scale = transform.m11();
    const double whole = std::round(scale);
    if (whole < 1 || std::abs(scale - whole) > 1e-5 || std::abs(transform.m22() - scale) > 1e-5)
        return 0;
    return static_cast<int>(whole);
}

SP<Proc::IOneInputEffectVideo> CreateCanvasResizer()
{
    return Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
        Proc::SettingsResizer::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
}

}  // namespace

CanvasItem::CanvasItem(const Util::ImageUtils& imageUtils, IWorkspaceController* controller, QObject* parent)
    : QObject(parent),
      QGraphicsPixmapItem(QPixmap()),
      m_imageUtils(&imageUtils),
      m_controller(controller),
      m_drawer(controller->GetTirvaneDrawer()),
      m_resizer(CreateCanvasResizer())
{
    setZValue(UIDefaultValue::ZValue::Default);
    setTransformationMode(Qt::SmoothTransformation);
    using namespace TirvaneInt;
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::RESET_FRAME, this, SLOT(ResetFrame()),
                                             false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::SHOW_IMAGE_WITH_MASK, this,
                                             SLOT(OnShowVideoWithMaskChanged(bool, bool)), false);
    m_controller->RegisterDrawerEventHandler(this);
    if (m_drawer)
        SetFrame(m_drawer->GetVideoWithMask());
}

CanvasItem::CanvasItem(const Util::ImageUtils& imageUtils, const SP<Proc::IDataVideo>& frame, QObject* parent)
    : QObject(parent),
      QGraphicsPixmapItem(QPixmap()),
      m_imageUtils(&imageUtils),
      m_controller(nullptr),
      m_resizer(CreateCanvasResizer())
{
    setTransformationMode(Qt::SmoothTransformation);
    SetFrame(frame);
}

CanvasItem::~CanvasItem()
{
    // After this no event reaches the item; events already posted die with the forwarder. A copy being
    // made is waited for as the resampler goes, its end with it.
    if (m_controller)
        m_controller->UnregisterDrawerEventHandler(this);
}

void CanvasItem::SetSceneRect(QGraphicsScene* scene, const Conf::FrameInfo& info)
{
    if (scene)
        scene->setSceneRect(0, 0, static_cast<std::uint32_t>(info.width),
                            static_cast<std::uint32_t>(info.height));
}

void CanvasItem::SetStandIn(const QPixmap& picture)
{
    if (picture.isNull() || !m_frame || !m_scaledPixmap.isNull() || !m_displayPixmap.isNull())
        return;
    m_standIn = picture;
    update();
}

void CanvasItem::SetFrame(const SP<Proc::IDataVideo>& frame)
{
    if (!frame)
        return;
    // The frame shown already (a step that changed only the selection): its copies stay, only a preview
    // over it goes. Frames are not changed once the document hands them out.
    if (frame == m_frame) {
        if (m_preview || !m_previewPixmap.isNull()) {
            m_preview = nullptr;
            m_previewPixmap = QPixmap();
            update();
        }
        return;
    }
    prepareGeometryChange();
    m_frame = frame;
    // What the view showed stays on screen until the new frame's copy is ready.
    if (!m_previewPixmap.isNull())
        m_standIn = m_previewPixmap;
    else if (!m_scaledPixmap.isNull())
        m_standIn = m_scaledPixmap;
    m_scaledPixmap = QPixmap();
    m_scaledFrame = nullptr;
    m_resizedFrame = nullptr;
    m_scaledSize = QSize();
    if (frame->GetPixelFormat() != m_lastPixelFormat) {
        m_lastPixelFormat = frame->GetPixelFormat();
        if (m_resizer)
            m_resizer->Reset();
    }
    m_displayPixmap = QPixmap();
    m_preview = nullptr;
    m_previewPixmap = QPixmap();
    // The frame's pixels as they are: no pass over the frame here.
    setPixmap(QPixmap::fromImage(m_imageUtils->FrameToImage(frame), Qt::NoFormatConversion));
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    if (info != m_frameInfo) {
        m_frameInfo = info;
        QGraphicsScene* owner = scene();
        if (owner && !owner->views().isEmpty()) {
            SetSceneRect(owner, info);
            owner->views().first()->centerOn(this);
        }
    }
}

void CanvasItem::Update()
{
    if (!m_drawer)
        return;
    SetFrame(m_showVideoWithMask ? m_drawer->GetVideoWithMask() : m_drawer->GetVideo());
}

void CanvasItem::ResetFrame()
{
    HandleFrameInternal(DrawerEventFrame());
}

void CanvasItem::OnShowVideoWithMaskChanged(bool showVideoWithMask, bool force)
{
    if (showVideoWithMask == m_showVideoWithMask)
        return;
    m_showVideoWithMask = showVideoWithMask;
    if (force)
        ResetFrame();
}

void CanvasItem::HandleFrameInternal(const DrawerEventFrame& event)
{
    Update();
    // The document was opened, reset as a whole or replaced: the scene rebuilds its shape items.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameRefresh) {
        if (auto* workspace = dynamic_cast<WorkspaceScene*>(scene()))
            workspace->RebuildShapeItems();
    }
}

void CanvasItem::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event)
{
    if (event.scaled)
        SetScaledPreview(event.frame);
    else
        SetFrame(event.frame);
}

void CanvasItem::SetScaledPreview(const SP<Proc::IDataVideo>& frame)
{
    if (!frame || !m_frame)
        return;
    m_preview = frame;
    m_previewPixmap = m_imageUtils->FrameToPixmap(frame);
    update();
}

void CanvasItem::SendPreviewSize(const QSize& size)
{
    if (!m_drawer || size == m_previewSize)
        return;
    m_previewSize = size;
    m_drawer->SetPreviewSize(size.width(), size.height());
}

void CanvasItem::PaintPreview(QPainter* painter, const QSize& onScreen) const
{
    const QTransform previous = painter->transform();
    painter->save();
    if (m_previewPixmap.size() == onScreen) {
        // Made at the size shown: pixel for pixel.
        painter->setTransform(QTransform::fromTranslate(qRound(previous.dx()), qRound(previous.dy())));
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(0, 0, m_previewPixmap);
    } else {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawPixmap(QRectF(offset(), QSizeF(m_frameInfo.width, m_frameInfo.height)), m_previewPixmap,
                            QRectF(m_previewPixmap.rect()));
    }
    painter->restore();
}

bool CanvasItem::PaintsResampled(double scale, QSizeF& onScreen) const
{
    if ((scale >= 0.99999 && scale <= 1.00001) || !m_frame || !scene())
        return false;
    const QList<QGraphicsView*> views = scene()->views();
    if (views.isEmpty())
        return false;
    QGraphicsView* view = views.first();
    const QPointF origin = view->mapFromScene(QPointF(0, 0));
    const QPointF corner = view->mapFromScene(QPointF(m_frameInfo.width, m_frameInfo.height));
    onScreen = QSizeF(corner.x() - origin.x(), corner.y() - origin.y());
    // An enlarged image larger than the viewport on either side is left to Qt: resampling it whole
    // would cost far more than the visible part is worth.
    const QSize viewport = view->viewport()->size();
    if (scale >= 1 && (onScreen.width() > viewport.width() || onScreen.height() > viewport.height()))
        return false;
    return true;
}

bool CanvasItem::ResamplesByArea(const QSize& size, int wholeZoom) const
{
    // Shrinking, and enlarging by a whole number (which repeats each pixel exactly), average pixel areas;
    // other enlargements go to the runtime's resizer.
    return wholeZoom > 0 || size.width() < static_cast<int>(m_frameInfo.width) ||
           size.height() < static_cast<int>(m_frameInfo.height);
}

bool CanvasItem::HasCopy(const QSize& size) const
{
    return m_frame && m_scaledFrame == m_frame && m_scaledSize == size;
}

bool CanvasItem::IsResamplePending() const
{
    return m_resampler.IsRunning() || (m_wanted && !HasCopy(m_wantedSize));
}

QPixmap CanvasItem::StandIn() const
{
    // The current frame's copy at another size, else its full-size picture if made, else an earlier
    // frame's picture or the early picture of the frame, else the frame's pixels as they are.
    if (!m_scaledPixmap.isNull())
        return m_scaledPixmap;
    if (!m_displayPixmap.isNull())
        return m_displayPixmap;
    if (!m_standIn.isNull())
        return m_standIn;
    return pixmap();
}

void CanvasItem::StartResample()
{
    ++m_resamples;
    m_resamplingFrame = m_frame;
    m_resamplingSize = m_wantedSize;
    // The thread reads the frame, which nobody changes once it is shown.
    m_resampler.Start(
        [frame = m_frame, size = m_wantedSize] {
            return AreaResampler::Resample(Util::ImageUtils::FrameToImage(frame), size);
        },
        [this](QImage image) { ResampleEnded(std::move(image)); });
}

void CanvasItem::ResampleEnded(QImage image)
{
    const SP<Proc::IDataVideo> frame = std::move(m_resamplingFrame);
    m_resamplingFrame = nullptr;
    if (m_wanted && frame == m_frame && m_resamplingSize == m_wantedSize && !HasCopy(m_wantedSize)) {
        m_scaledFrame = frame;
        m_resizedFrame = nullptr;
        m_scaledSize = m_resamplingSize;
        m_scaledPixmap =
            image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
        m_standIn = QPixmap();
    } else if (m_wanted && m_frame && !HasCopy(m_wantedSize)) {
        // Made for a frame or a size no longer shown: the one shown now is made instead.
        StartResample();
    }
    update();
}

void CanvasItem::Resample(const QSize& size, int wholeZoom)
{
    ++m_resamples;
    m_scaledFrame = m_frame;
    m_resizedFrame = nullptr;
    m_scaledSize = size;
    if (ResamplesByArea(size, wholeZoom)) {
        QImage scaled = AreaResampler::Resample(m_imageUtils->FrameToImage(m_frame), size);
        m_scaledPixmap =
            scaled.isNull() ? QPixmap() : QPixmap::fromImage(std::move(scaled), Qt::NoOpaqueDetection);
        return;
    }
    Proc::SettingsResizer settings;
    settings.Mode = Proc::SettingsResizer::MODE_SIZE;
    settings.Fit = Proc::SettingsResizer::FIT_EXACT;
    settings.Width = size.width();
    settings.Height = size.height();
    settings.AspectNum = m_frameInfo.aspectNum;
    settings.AspectDen = m_frameInfo.aspectDen;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    settings.Method = Proc::SettingsResizer::METHOD_BICUBIC;
    m_resizedFrame = m_frame;
    if (m_resizer) {
        m_resizer->SetSettings(settings);
        m_resizer->Process(m_resizedFrame);
    }
    m_scaledPixmap = m_resizedFrame ? m_imageUtils->FrameToPixmap(m_resizedFrame) : QPixmap();
}

void CanvasItem::PaintScaled(QPainter* painter, const QPixmap& picture, const QSize& size) const
{
    const QTransform previous = painter->transform();
    painter->save();
    painter->setTransform(QTransform::fromTranslate(qRound(previous.dx()), qRound(previous.dy())));
    if (picture.size() == size) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(0, 0, picture);
    } else {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawPixmap(QRect(QPoint(0, 0), size), picture, picture.rect());
    }
    painter->restore();
}

const QPixmap& CanvasItem::DisplayPixmap() const
{
    if (m_displayPixmap.isNull() && m_frame)
        m_displayPixmap = m_imageUtils->FrameToPixmap(m_frame);
    return m_displayPixmap;
}

QPainterPath CanvasItem::shape() const
{
    // Without alpha the base class finds no mask and gives the rectangle; the pixmap that reads the
    // frame as it is would have its alpha measured instead.
    if (shapeMode() != MaskShape || DisplayPixmap().hasAlphaChannel())
        return QGraphicsPixmapItem::shape();
    QPainterPath path;
    path.addRect(QRectF(offset(), QSizeF(pixmap().size())));
    return path;
}

bool CanvasItem::contains(const QPointF& point) const
{
    // The shape of a frame with transparent parts is the outline of a mask of the whole frame: made at the
    // first hit test after every new frame, it took hundreds of milliseconds on a large photo.
    if (shapeMode() != MaskShape || !m_frame)
        return QGraphicsPixmapItem::contains(point);
    const QPointF at = point - offset();
    const int x = static_cast<int>(std::floor(at.x()));
    const int y = static_cast<int>(std::floor(at.y()));
    const QImage image = m_imageUtils->FrameToImage(m_frame);
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    return !image.hasAlphaChannel() || qAlpha(image.pixel(x, y)) != 0;
}

void CanvasItem::PaintWholeZoom(QPainter* painter, int factor) const
{
    const QPixmap& full = DisplayPixmap();
    const QTransform previous = painter->transform();
    const QPointF offsetOnScreen = previous.map(offset());
    const QPoint origin(qRound(offsetOnScreen.x()), qRound(offsetOnScreen.y()));
    const QRect onScreen(origin, full.size() * factor);
    QRect reach = onScreen;
    if (const QPaintDevice* device = painter->device())
        reach &= QRect(0, 0, device->width(), device->height());
    if (painter->hasClipping())
        reach &= previous.mapRect(painter->clipBoundingRect()).toAlignedRect();
    if (reach.isEmpty())
        return;
    // Whole source pixels only, so that each lands on its own block.
    const int left = (reach.left() - origin.x()) / factor;
    const int top = (reach.top() - origin.y()) / factor;
    const int right = (reach.right() - origin.x()) / factor;
    const int bottom = (reach.bottom() - origin.y()) / factor;
    const QRect source(left, top, right - left + 1, bottom - top + 1);
    const QRect target(origin.x() + left * factor, origin.y() + top * factor, source.width() * factor,
                       source.height() * factor);
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(target, full, source);
    painter->restore();
}

void CanvasItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    const double scale = painter->transform().m11();
    const int wholeZoom = WholeZoom(painter->transform());
    // From the scale alone: the same at every scroll position.
    const QSize size(std::max(1, static_cast<int>(std::lround(m_frameInfo.width * scale))),
                     std::max(1, static_cast<int>(std::lround(m_frameInfo.height *
                                                              std::abs(painter->transform().m22())))));
    // Only the workspace view's paints say what the view shows (not renders of the scene elsewhere).
    const bool forView = widget != nullptr && scene() && !scene()->views().isEmpty() &&
                         widget == scene()->views().first()->viewport();
    if (forView) {
        const bool shrunk = scale < 0.99999 && painter->transform().type() <= QTransform::TxScale;
        SendPreviewSize(shrunk ? size : QSize());
    }
    if (m_preview && !m_previewPixmap.isNull()) {
        PaintPreview(painter, size);
        return;
    }
    QSizeF onScreen;
    if (!PaintsResampled(scale, onScreen)) {
        if (forView)
            m_wanted = false;
        if (DisplayPixmap().isNull())
            return;
        if (wholeZoom > 0) {
            PaintWholeZoom(painter, wholeZoom);
            return;
        }
        // As the pixmap item paints (the canvas is never selected, so without the selection frame).
        painter->setRenderHint(QPainter::SmoothPixmapTransform,
                               transformationMode() == Qt::SmoothTransformation);
        painter->drawPixmap(offset(), DisplayPixmap());
        return;
    }
    if (forView) {
        m_wanted = true;
        m_wantedSize = size;
    }
    if (!HasCopy(size)) {
        // The view draws what it has while its copy is made, even before its first copy of a frame; a
        // render elsewhere gets the copy at once.
        const qint64 pixels = static_cast<qint64>(m_frameInfo.width) * m_frameInfo.height;
        if (forView && pixels > ResampleThread::AT_ONCE_PIXELS && ResamplesByArea(size, wholeZoom) &&
            !StandIn().isNull()) {
            if (!m_resampler.IsRunning())
                StartResample();
            PaintScaled(painter, StandIn(), size);
            return;
        }
        Resample(size, wholeZoom);
    }
    PaintScaled(painter, m_scaledPixmap, size);
}

}  // namespace Tirvane
}  // namespace Zelbor
