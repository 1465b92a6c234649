#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <ImageQt/Images/ImageUtils.h>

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
namespace TirvaneDrawingTools {

namespace {

constexpr double PIXMAP_SCALE_TOLERANCE = 0.00001;
constexpr int PIXMAP_MIN_RESAMPLED_SIDE = 10;
constexpr double SQRT_HALF = 0.7071067811865476;

bool IsPlainScale(double scale)
{
    return scale >= 1.0 - PIXMAP_SCALE_TOLERANCE && scale <= 1.0 + PIXMAP_SCALE_TOLERANCE;
}

}  // namespace

PixmapItem::PixmapItem(ISceneItem* owner, const QPixmap& pixmap, QGraphicsItem*)
    : QGraphicsPixmapItem(nullptr),
      SceneGraphicsItemT<QGraphicsPixmapItem>(owner),
      m_resizer(Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
          Proc::SettingsResizer::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr))
{
    setPixmap(pixmap);
}

PixmapItem::~PixmapItem() = default;

void PixmapItem::SetPixmap(const QPixmap& pixmap)
{
    m_dirty = true;
    setPixmap(pixmap);
}

void PixmapItem::SetFastPaint(bool fast)
{
    m_fastPaint = fast;
}

QPainterPath PixmapItem::shape() const
{
    return transform().map(QGraphicsPixmapItem::shape());
}

QRectF PixmapItem::GetTransformedBoundingRect() const
{
    return transform().mapRect(QGraphicsPixmapItem::boundingRect());
}

void PixmapItem::ScalesOf(const QTransform& t, double& sx, double& sy)
{
    const double s = std::sqrt(t.m21() * t.m21() + t.m22() * t.m22());
    const double c = t.m22() / s;
    if (std::abs(c) < SQRT_HALF) {
        const double d = t.m21() / s;
        sx = -t.m12() / d;
        sy = t.m21() / d;
    } else {
        sx = t.m11() / c;
        sy = t.m22() / c;
    }
}

void PixmapItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!scene() || m_fastPaint) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    bool saved = false;
    try {
        const QTransform t = painter->transform();
        double sx = 1.0;
        double sy = 1.0;
        ScalesOf(t, sx, sy);
        const QList<QGraphicsView*> views = scene()->views();
        const QPixmap& source = pixmap();
        const int w = source.width();
        const int h = source.height();
        if ((IsPlainScale(sx) && IsPlainScale(sy)) || w < PIXMAP_MIN_RESAMPLED_SIDE ||
            h < PIXMAP_MIN_RESAMPLED_SIDE) {
            QGraphicsPixmapItem::paint(painter, option, widget);
            return;
        }
        const int tw = qRound(w * sx);
        const int th = qRound(h * sy);
        if (sx >= 1 && sy >= 1 && !views.isEmpty()) {
            const QSize viewport = views.first()->viewport()->size();
            if (th > viewport.height() && tw > viewport.width()) {
                QGraphicsPixmapItem::paint(painter, option, widget);
                return;
            }
        }
        painter->save();
        saved = true;
        if (m_dirty || m_cache.size() != QSize(tw, th)) {
            m_dirty = false;
            SP<Proc::IDataVideo> frame =
                Util::ImageUtils::ImageToFrame(source.toImage().convertToFormat(QImage::Format_ARGB32));
            const Conf::FrameInfo& info = *frame->GetFrameInfo();
            Proc::SettingsResizer settings;
            settings.Mode = Proc::SettingsResizer::MODE_SIZE;
            settings.Fit = Proc::SettingsResizer::FIT_EXACT;
            settings.Width = std::max(tw, 1);
            settings.Height = std::max(th, 1);
            settings.AspectNum = info.aspectNum;
            settings.AspectDen = info.aspectDen;
            settings.ExactWidth = true;
            settings.ExactHeight = true;
            settings.Method = Proc::SettingsResizer::METHOD_BICUBIC;
            m_resizer->SetSettings(settings);
            m_resizer->Process(frame);
            painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
            m_cache = Util::ImageUtils::FrameToPixmap(frame);
            ++m_resamples;
        }
        const double s = std::sqrt(t.m21() * t.m21() + t.m22() * t.m22());
        const double c = t.m22() / s;
        const double d = t.m21() / s;
        painter->setTransform(QTransform(c, -d, d, c, t.dx(), t.dy()));
        painter->drawPixmap(0, 0, m_cache);
        painter->restore();
    } catch (...) {
        if (saved)
            painter->restore();
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
