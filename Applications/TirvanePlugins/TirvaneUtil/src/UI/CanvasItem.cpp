#include <TirvaneUtil/UI/CanvasItem.h>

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
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Tirvane {

namespace {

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
    // After this no event reaches the item; events already posted die with the forwarder.
    if (m_controller)
        m_controller->UnregisterDrawerEventHandler(this);
}

void CanvasItem::SetSceneRect(QGraphicsScene* scene, const Conf::FrameInfo& info)
{
    if (scene)
        scene->setSceneRect(0, 0, static_cast<std::uint32_t>(info.width),
                            static_cast<std::uint32_t>(info.height));
}

void CanvasItem::SetFrame(const SP<Proc::IDataVideo>& frame)
{
    if (!frame)
        return;
    prepareGeometryChange();
    m_frame = frame;
    m_scaledPixmap = QPixmap();
    m_scaledFrame = nullptr;
    if (frame->GetPixelFormat() != m_lastPixelFormat) {
        m_lastPixelFormat = frame->GetPixelFormat();
        if (m_resizer)
            m_resizer->Reset();
    }
    setPixmap(m_imageUtils->FrameToPixmap(frame));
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
    SetFrame(event.frame);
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

void CanvasItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const double scale = painter->transform().m11();
    QSizeF onScreen;
    if (!PaintsResampled(scale, onScreen)) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(onScreen.width())));
    const int height = std::max(1, static_cast<int>(std::lround(onScreen.height())));
    if (!m_scaledFrame || m_scaledPixmap.width() != width || m_scaledPixmap.height() != height) {
        m_scaledFrame = m_frame;
        Proc::SettingsResizer settings;
        settings.Mode = Proc::SettingsResizer::MODE_SIZE;
        settings.Fit = Proc::SettingsResizer::FIT_EXACT;
        settings.Width = width;
        settings.Height = height;
        settings.AspectNum = m_frameInfo.aspectNum;
        settings.AspectDen = m_frameInfo.aspectDen;
        settings.ExactWidth = true;
        settings.ExactHeight = true;
        settings.Method = Proc::SettingsResizer::METHOD_BICUBIC;
        if (m_resizer) {
            m_resizer->SetSettings(settings);
            m_resizer->Process(m_scaledFrame);
        }
        m_scaledPixmap = m_scaledFrame ? m_imageUtils->FrameToPixmap(m_scaledFrame) : QPixmap();
    }
    const QTransform previous = painter->transform();
    painter->setTransform(QTransform::fromTranslate(previous.dx(), previous.dy()));
    painter->drawPixmap(0, 0, m_scaledPixmap);
    painter->setTransform(previous);
}

}  // namespace Tirvane
}  // namespace Zelbor
