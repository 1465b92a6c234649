/*
 * Lets the user drag out a rectangular selection by running two tools on the same mouse events.
 * The frame base class tracks the two corners and the visible state, while a companion
 * brush-effect tool, owned by Impl, receives the same press, move and release. The rounding
 * percentage arrives separately over the objects connector and is used when the dashed outline is
 * painted.
 */
#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolRectangle.h>
#include <TirvaneAdjust/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QBrush>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
// Declared here only, outside an anonymous namespace because the tool's Impl holds it.
namespace RectangleTool {

// The rectangle tool's companion: the brush-effect tool that drives the drawer and the mask overlay; the
// frame's cursor stays.
class DrawingToolBrushEffect final : public TirvaneAdjust::DrawingToolBaseBrushEffect
{
public:
    DrawingToolBrushEffect(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : TirvaneAdjust::DrawingToolBaseBrushEffect(view, drawer, std::string())
    {
    }

    void updateCursor() override {}
};

}  // namespace RectangleTool

struct DrawingToolRectangle::Impl
{
    Impl(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : companion(std::make_unique<RectangleTool::DrawingToolBrushEffect>(view, drawer))
    {
    }

    std::unique_ptr<RectangleTool::DrawingToolBrushEffect> companion;
    // A percentage of the largest possible rounding, not pixels; -1 until the first message on the
    // radius channel.
    int radius = -1;
};

SP<IDrawingTool> DrawingToolRectangle::Create(QGraphicsView& view,
                                              const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolRectangle(view, drawer));
}

DrawingToolRectangle::DrawingToolRectangle(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolFrame(view, drawer), m_impl(std::make_unique<Impl>(view, drawer))
{
    // The string has the form Qt's SLOT macro produces, a leading 1 plus the signature, so the
    // compiler doesn't check it: rename the slot or change its parameter and this text must
    // follow. m_impl is already built at this point, so the slot has somewhere to store the
    // radius.
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::ADJUST_RECT_RADIUS_CHANGED, this,
                                             "1OnRectRadiusChanged(int)", false);
    SetFrameCursor(QCursor(QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/rectangle.png")), 16, 16));
}

// Defaulted here rather than in the header because the unique_ptr can delete Impl only where Impl
// is a complete type.
DrawingToolRectangle::~DrawingToolRectangle() = default;

int DrawingToolRectangle::GetRadius() const
{
    return m_impl->radius;
}

DrawingToolBaseBrushEffect& DrawingToolRectangle::GetCompanion() const
{
    return *m_impl->companion;
}

void DrawingToolRectangle::OnRectRadiusChanged(int radius)
{
    m_impl->radius = radius;
}

bool DrawingToolRectangle::HandleLeaveEvent(QEvent* event)
{
    return m_impl->companion->HandleLeaveEvent(event);
}

// The outline is made visible before either tool sees the press. The companion's result is
// dropped; the frame decides what is returned.
bool DrawingToolRectangle::HandleMousePressEvent(QMouseEvent* event)
{
    SetVisible(true);
    m_impl->companion->HandleMousePressEvent(event);
    return DrawingToolFrame::HandleMousePressEvent(event);
}

// The frame goes first, and here the companion's answer is the one returned, the reverse of a
// press.
bool DrawingToolRectangle::HandleMouseMoveEvent(QMouseEvent* event)
{
    DrawingToolFrame::HandleMouseMoveEvent(event);
    return m_impl->companion->HandleMouseMoveEvent(event);
}

bool DrawingToolRectangle::HandleMouseReleaseEvent(QMouseEvent* event)
{
    DrawingToolFrame::HandleMouseReleaseEvent(event);
    m_impl->companion->HandleMouseReleaseEvent(event);
    // Cleared only after both tools have handled the release, so the finished rectangle is still
    // in place while they work.
    SetFrameArea(QRectF(0, 0, 0, 0));
    SetVisible(false);
    return true;
}

// Draws only while a rectangle is being dragged. The corner radius is a share of half the shorter
// side: a 200 by 100 band with a setting of 50 gets 100 * 0.5 * 50 / 100 = 25 pixels, and 100
// makes the short ends fully round.
void DrawingToolRectangle::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    if (device == nullptr || !IsVisible() || GetState() != StateCreate)
        return;
    // Scene corners become viewport pixels, so the outline keeps its thickness at any zoom;
    // normalized() handles drags that go up or left.
    const QRect band =
        QRect(m_view.mapFromScene(GetFirstPoint()), m_view.mapFromScene(GetSecondPoint())).normalized();
    // QRect's right and bottom edges are inclusive, hence the + 1: columns 10 to 19 are 10 wide.
    const int w = band.right() - band.left() + 1;
    const int h = band.bottom() - band.top() + 1;
    if (w == 0 || h == 0)
        return;
    // Negative before any radius arrived: the painter draws square corners.
    const double r = std::min(w, h) * 0.5 * m_impl->radius / 100.0;

    QPainter painter(device);
    QPen pen(QBrush(QColor(0, 0, 0, 255)), 4.0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // Dash lengths count in pen widths: 2.5 * 4 here and 5 * 2 for the lighter pen are both 10
    // pixels, so the thin dashes lie on the thick dark ones and the outline shows on light and
    // dark images.
    pen.setDashPattern({2.5, 2.5});
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(band.left(), band.top(), w, h), r, r, Qt::AbsoluteSize);
    pen.setColor(QColor(210, 210, 210, 255));
    pen.setWidthF(2);
    pen.setDashPattern({5, 5});
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(band.left(), band.top(), w, h), r, r, Qt::AbsoluteSize);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
