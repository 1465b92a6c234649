/*
 * Paints a pixmap through a copy resampled to the size it has on screen. paint works out scale and
 * rotation from the painter's transform and reuses m_cache while pixmap and size stay the same.
 * Otherwise it has a new copy made at once by the resizer effect or, for a big pixmap being shrunk
 * in the scene's first view, by a thread. ResampleEnded stores the thread's result and asks for
 * another paint. The painter's own scaling serves the plain cases and the wait for the first copy.
 */
#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <TirvaneUtil/UI/AreaResampler.h>
#include <TirvaneUtil/UI/ResampleThread.h>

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
#include <utility>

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

bool PixmapItem::IsResamplePending() const
{
    return m_resampler && m_resampler->IsRunning();
}

bool PixmapItem::ResamplesOnThread(const QWidget* widget, const QSize& size) const
{
    // Only the paints of the view that shows the scene: renders of the scene elsewhere want the copy now.
    const QList<QGraphicsView*> views = scene()->views();
    if (!widget || views.isEmpty() || widget != views.first()->viewport())
        return false;
    const QPixmap& source = pixmap();
    if (static_cast<qint64>(source.width()) * source.height() <= ResampleThread::AT_ONCE_PIXELS)
        return false;
    // Only shrinking goes to the thread; a pure enlargement is made within the paint.
    return size.width() < source.width() || size.height() < source.height();
}

void PixmapItem::StartResample(const QSize& size)
{
    if (!m_resampler)
        m_resampler = std::make_unique<ResampleThread>("Pixmap resample");
    ++m_resamples;
    // Marks which pixmap the copy belongs to, so that ResampleEnded can tell whether another one
    // was set while the thread ran.
    m_resamplingKey = pixmap().cacheKey();
    m_resamplingSize = size;
    // The thread reads its own share of the pixmap's pixels; a pixmap changed meanwhile is copied first.
    m_resampler->Start([image = pixmap().toImage(), size] { return AreaResampler::Resample(image, size); },
                       [this](QImage image) { ResampleEnded(std::move(image)); });
}

void PixmapItem::ResampleEnded(QImage image)
{
    // A copy of a pixmap no longer shown is dropped; one at a size no longer shown stands in until the
    // next paint has the right one made.
    if (pixmap().cacheKey() == m_resamplingKey && !image.isNull()) {
        m_cache = QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
        m_dirty = false;
    }
    // Asked for even when the copy was dropped, since the next paint can then start one for the
    // present pixmap.
    update();
}

void PixmapItem::SetPixmap(const QPixmap& pixmap)
{
    // Without this a new pixmap of the same size would match the size of m_cache and leave the old
    // picture showing.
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

// Bounds after the item's own transform: 200 x 100 at scale 1.5 becomes 300 x 150.
QRectF PixmapItem::GetTransformedBoundingRect() const
{
    return transform().mapRect(QGraphicsPixmapItem::boundingRect());
}

// Splits a transform made of scale and rotation into its two scales. The row (m21, m22) is sy
// times (-sin, cos), so s is sy, and dividing by the larger of sine and cosine avoids a division
// near zero. A quarter turn with scales 2 and 3 has m12 = 2 and m21 = -3, hence d = -1, sx = 2 and
// sy = 3.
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
            // Enlarged past the viewport both ways, a full copy would hold many unseen pixels, so
            // the painter scales the original.
            if (th > viewport.height() && tw > viewport.width()) {
                QGraphicsPixmapItem::paint(painter, option, widget);
                return;
            }
        }
        painter->save();
        saved = true;
        const double s = std::sqrt(t.m21() * t.m21() + t.m22() * t.m22());
        const double c = t.m22() / s;
        const double d = t.m21() / s;
        if ((m_dirty || m_cache.size() != QSize(tw, th)) && ResamplesOnThread(widget, QSize(tw, th))) {
            if (!IsResamplePending())
                StartResample(QSize(tw, th));
            // Meanwhile the copy drawn before, stretched, else the pixmap scaled by the painter.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            if (!m_cache.isNull()) {
                // The cached picture already has its scale, so the painter keeps only rotation and
                // translation.
                painter->setTransform(QTransform(c, -d, d, c, t.dx(), t.dy()));
                painter->drawPixmap(QRectF(0, 0, tw, th), m_cache, QRectF(m_cache.rect()));
            } else {
                painter->drawPixmap(offset(), source);
            }
            painter->restore();
            return;
        }
        if (m_dirty || m_cache.size() != QSize(tw, th)) {
            m_dirty = false;
            SP<Proc::IDataVideo> frame =
                Util::ImageUtils::ImageToFrame(source.toImage().convertToFormat(QImage::Format_ARGB32));
            const Conf::FrameInfo& info = *frame->GetFrameInfo();
            Proc::SettingsResizer settings;
            settings.Mode = Proc::SettingsResizer::MODE_SIZE;
            settings.Fit = Proc::SettingsResizer::FIT_EXACT;
            // A very small scale can round a side to 0, as 10 pixels at 0.04 do, and the resizer
            // is then given 1.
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
        painter->setTransform(QTransform(c, -d, d, c, t.dx(), t.dy()));
        painter->drawPixmap(0, 0, m_cache);
        painter->restore();
    } catch (...) {
        // Qt does not support exceptions leaving a paint call, so they end here. The painter is
        // restored only if save was reached, which keeps the two balanced.
        if (saved)
            painter->restore();
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
