/*
 * Shows a border record on the scene around or inside a picture that starts at the origin. A
 * BorderPainter chosen by the record does the drawing and also supplies the margins for the item's
 * bounds and the workspace's fit.
 */
#include <TirvaneBorder/SceneItems/BorderItem.h>

#include <TirvaneBorder/Painters/BorderPainter.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <glog/logging.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// An unknown shape leaves the item without a painter instead of failing: it then draws nothing and
// counts as inside.
std::unique_ptr<BorderPainter> PainterFor(const QGraphicsView* view, const DovizIded::BorderInfo& info)
{
    try {
        return BorderPainter::Create(view, info);
    } catch (const DovizIded::DovizIdedException& error) {
        LOG(WARNING) << "A border without a painter: " << error.what();
        return nullptr;
    }
}

}  // namespace

struct BorderItem::Impl
{
    Impl(const DovizIded::BorderInfo& record, QGraphicsScene& scene)
        : view(scene.views().isEmpty() ? nullptr : scene.views().first()),
          info(record),
          painter(PainterFor(view, info))
    {
    }

    QGraphicsView* view;
    // Declared before the painter because members are initialised in this order and the painter is
    // created from this record.
    DovizIded::BorderInfo info;
    std::unique_ptr<BorderPainter> painter;
    QRectF rect{0, 0, 0, 0};
};

BorderItem* BorderItem::Create(const DovizIded::BorderInfo& info, QGraphicsScene& scene)
{
    return new BorderItem(info, scene);
}

BorderItem::BorderItem(const DovizIded::BorderInfo& info, QGraphicsScene& scene)
    : QGraphicsItem(nullptr), impl(std::make_unique<Impl>(info, scene))
{
    // The scene owns the item from here on, until DrawingToolBorder::Cleanup removes it.
    scene.addItem(this);
    // At the origin item and scene coordinates are the same, which FixPath relies on when it maps
    // paths from the scene.
    setPos(0, 0);
    setVisible(true);
}

BorderItem::~BorderItem() = default;

void BorderItem::SetBoundingRect(const Conf::FrameInfo& frame)
{
    // Must come before the change, as the scene still needs the old bounds.
    prepareGeometryChange();
    impl->rect.setWidth(frame.width);
    impl->rect.setHeight(frame.height);
}

void BorderItem::SetRenderingStarted(bool started)
{
    if (impl->painter)
        impl->painter->SetRenderingStarted(started);
}

const BorderPainter* BorderItem::GetPainter() const
{
    return impl->painter.get();
}

QRectF BorderItem::boundingRect() const
{
    return GetTransBoundRect();
}

void BorderItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!impl->painter)
        return;
    // The painter may reset the transform and changes pen and brush, so the state is put back.
    painter->save();
    impl->painter->Paint(*painter, impl->rect);
    painter->restore();
}

void BorderItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    // Compared before the assignment below overwrites the old name; the painter is rebuilt only
    // for a different one.
    const bool samePreset = record.name == impl->info.name;
    prepareGeometryChange();
    impl->info = record;
    if (!samePreset)
        impl->painter = PainterFor(impl->view, impl->info);
    update();
}

const DovizIded::ShapeInfoBase& BorderItem::Settings() const
{
    return impl->info;
}

QColor BorderItem::GetPadColor() const
{
    return BorderPainter::GetPadColor();
}

bool BorderItem::IsInside() const
{
    return !impl->painter || impl->painter->IsInside();
}

QMarginsF BorderItem::GetReach() const
{
    // This also covers a missing painter, so the pointer is set below.
    if (IsInside())
        return QMarginsF();
    const Proc::CropInfoF m = impl->painter->GetTransBounds(impl->rect);
    return QMarginsF(m.left, m.top, m.right, m.bottom);
}

QRectF BorderItem::GetTransBoundRect() const
{
    const QRectF& rect = impl->rect;
    if (!impl->painter)
        return rect;
    const Proc::CropInfoF m = impl->painter->GetTransBounds(rect);
    return QRectF(rect.x() - m.left, rect.y() - m.top, rect.width() + m.left + m.right,
                  rect.height() + m.top + m.bottom);
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
