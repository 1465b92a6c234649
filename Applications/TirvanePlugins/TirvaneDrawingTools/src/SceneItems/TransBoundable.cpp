/*
 * Works out where an item's rotated outline lies in the scene and whether it stays within the
 * scene rectangle. IsInside does the computation and keeps the result until Update marks it stale.
 * HasRegion and GetTransBoundRect only read the stored result, so IsInside must run first after an
 * Update, while GetRegion runs it itself.
 */
#include <TirvaneDrawingTools/SceneItems/TransBoundable.h>

#include <TirvaneDrawingTools/SceneItems/IShapeProvider.h>
#include <TirvaneDrawingTools/SceneItems/ITransformProvider.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QGraphicsScene>
#include <QPainterPath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

ITransformProvider::~ITransformProvider() = default;

struct TransBoundable::State
{
    // Not owned, so it must outlive this object.
    const ITransformProvider* provider = nullptr;
    QPainterPath outside;
    QRectF bounds;
    bool valid = false;
};

TransBoundable::TransBoundable(const ITransformProvider* provider) : m_state(std::make_unique<State>())
{
    m_state->provider = provider;
}

TransBoundable::~TransBoundable() = default;

void TransBoundable::Update()
{
    m_state->valid = false;
}

QColor TransBoundable::GetPadColor() const
{
    return Qt::transparent;
}

bool TransBoundable::IsInside() const
{
    State& state = *m_state;
    const QRectF sceneRect = state.provider->GetScene()->sceneRect();
    if (state.valid)
        return sceneRect.contains(state.bounds);
    try {
        const QPainterPath shape = state.provider->GetShapeProvider()->GetShape();
        const QPointF centre = shape.boundingRect().center();
        const QPointF position = state.provider->GetPosition();
        QTransform placement;
        // The steps apply to points in reverse order: centre to the origin, rotate, then move into
        // place. With centre (50, 20), position (100, 100) and 90 degrees, the point (100, 20)
        // ends at (150, 170).
        placement.translate(centre.x() + position.x(), centre.y() + position.y());
        placement.rotate(state.provider->GetRotation());
        placement.translate(-centre.x(), -centre.y());
        const QPainterPath placed = placement.map(shape);
        const QRectF placedBounds = placed.boundingRect();
        state.outside = sceneRect.contains(placedBounds) ? QPainterPath() : placed;
        const RectAdjustment m = state.provider->GetShapeProvider()->GetRectAdjustment();
        state.bounds =
            QRectF(placedBounds.x() - m.left, placedBounds.y() - m.top,
                   placedBounds.width() + m.left + m.right, placedBounds.height() + m.top + m.bottom);
    } catch (...) {
        // The answer of the last computation stands until the next Update.
        LOG(WARNING) << "The item's bounds could not be computed: "
                     << boost::current_exception_diagnostic_information();
    }
    // Set after a failure too, so a failing provider is not asked again on each call. With no
    // earlier success the bounds are null, which contains rejects, and the answer is false.
    state.valid = true;
    return sceneRect.contains(state.bounds);
}

bool TransBoundable::HasRegion() const
{
    return m_state->outside.elementCount() > 0;
}

QRegion TransBoundable::GetRegion() const
{
    if (IsInside())
        return QRegion();
    // Odd-even filling keeps holes in the outline out of the region.
    return QRegion(m_state->outside.toFillPolygon().toPolygon(), Qt::OddEvenFill);
}

QRectF TransBoundable::GetTransBoundRect() const
{
    return m_state->bounds;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
