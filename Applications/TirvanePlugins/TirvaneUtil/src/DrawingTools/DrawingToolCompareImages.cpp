/*
 * Shows the unedited frame and the current one side by side with a line between them. The
 * constructor fetches both frames, connects the view's signals and has SetupGUI lay out the pair
 * in one item group. The layout runs twice: once with a small gap to measure the pair, then with a
 * margin derived from the zoom at which it fits the viewport. From then on OnScaleChanged
 * stretches the line over the visible height after each zoom, scroll or resize.
 */
#include <TirvaneUtil/DrawingTools/DrawingToolCompareImages.h>

#include <TirvaneUtil/UI/CanvasItem.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Zelbor {
namespace Tirvane {

namespace CompareImagesDetail {

// Only to measure the pair before the margin is known.
constexpr double FIRST_LAYOUT_GAP = 2.0;

// About 20 screen pixels at the zoom that fits the pair; a viewport without area counts as a fit of 1.
double Margin(double fit)
{
    // Dividing by a pair of zero width or height gives infinity or NaN, which is caught here too.
    if (!std::isfinite(fit) || fit <= 0)
        fit = 1;
    // A fit of 0.5 gives 20 / 0.5 + 1 = 41 scene units, about 20 pixels on screen. From a fit of
    // 10 upwards the margin stays at 3.
    return 20.0 / std::min(10.0, fit) + 1;
}

}  // namespace CompareImagesDetail

const char* const DrawingToolCompareImages::COLOR_LINE = "#E54A2F";

DrawingToolCompareImages::DrawingToolCompareImages(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolOriginalBase(view, drawer)
{
    // Registered before the frames are checked, so that the signal below can reach its receivers.
    // The leading 2 is the prefix of Qt's SIGNAL macro.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::COMPARE_TOOL_ERROR_CREATE, this,
                                            "2errorCreate()", true);
    SP<Proc::IDataVideo> unedited = m_drawer ? m_drawer->GetUneditedFrame() : SP<Proc::IDataVideo>();
    const SP<Proc::IDataVideo> edited = m_drawer ? m_drawer->GetCurrentFrame() : SP<Proc::IDataVideo>();
    if (!unedited || !edited) {
        emit errorCreate();
        // Leaves before any view signal is connected, so the tool without pictures is not called
        // back.
        return;
    }
    auto* scalable = dynamic_cast<IScalableView*>(&view);
    if (!scalable)
        throw std::bad_cast();
    connect(scalable->GetEmitter(), &ScalableViewEmitter::scaleChanged, this,
            &DrawingToolCompareImages::OnScaleChanged);
    // Scrolling changes which part of the scene is visible, so the line has to follow; the lambda
    // drops the bar's integer position, which is not a scale.
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnScaleChanged(); });
    // Scroll bars that come or go with a zoom change the visible height after the zoom signal.
    connect(scalable->GetEmitter(), &ScalableViewEmitter::viewResized, this, [this] { OnScaleChanged(); });
    AdjustRotationToCurrent(unedited);
    SetupGUI(unedited, edited);
    // SetupGUI leaves the line one unit long; this gives it its first real length.
    OnScaleChanged();
}

DrawingToolCompareImages::~DrawingToolCompareImages() = default;

SP<IDrawingTool> DrawingToolCompareImages::Create(QGraphicsView& view,
                                                  const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolCompareImages(view, drawer));
}

void DrawingToolCompareImages::SetupGUI(const SP<Proc::IDataVideo>& unedited,
                                        const SP<Proc::IDataVideo>& edited)
{
    auto* left = new CanvasItem(m_imageUtils, unedited, nullptr);
    auto* right = new CanvasItem(m_imageUtils, edited, nullptr);
    // Both halves at one scale: the unedited image fits the edited one's size (a resize since).
    const QSizeF leftSize = FitPicture(*left, QSizeF(right->pixmap().size()));
    const double leftWidth = leftSize.width();
    const double leftHeight = leftSize.height();
    const double rightHeight = right->pixmap().height();
    const double height = std::max(leftHeight, rightHeight);

    // Only one unit long for now, so that it does not add to the measured height of the pair.
    m_separator = new QGraphicsLineItem(0, 0, 0, 1);
    QPen pen(QBrush(QColor(COLOR_LINE)), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen stays 2 pixels wide at every zoom.
    pen.setCosmetic(true);
    m_separator->setPen(pen);

    // The lower picture is centred on the higher one: heights 300 and 400 put it at y = 50.
    left->setPos(0, (height - leftHeight) * 0.5);
    right->setPos(CompareImagesDetail::FIRST_LAYOUT_GAP + leftWidth, (height - rightHeight) * 0.5);
    auto* group = new QGraphicsItemGroup();
    SetRootItem(group);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(left), static_cast<QGraphicsItem*>(right),
                                static_cast<QGraphicsItem*>(m_separator)})
        group->addToGroup(item);
    const QRectF measured = group->boundingRect();
    const double firstWidth = std::round(measured.width());
    const double firstHeight = std::round(measured.height());
    // Taken out again because a group does not update its bounding rectangle when its members are
    // moved; adding them anew after the move does.
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(left), static_cast<QGraphicsItem*>(right),
                                static_cast<QGraphicsItem*>(m_separator)})
        group->removeFromGroup(item);

    const QSize viewport = m_view.viewport()->size();
    // The tighter direction decides: a pair of 2000 by 1000 in a viewport of 1000 by 800 gives
    // min(0.5, 0.8) = 0.5.
    const double fit = std::min(viewport.width() / firstWidth, viewport.height() / firstHeight);
    const double margin = CompareImagesDetail::Margin(fit);

    // With a left width of 1000 and a margin of 41, the line stands at 1041 and the right picture
    // starts at 1082.
    m_separator->setPos(leftWidth + margin, 0);
    right->setPos(m_separator->pos().x() + margin, right->pos().y());
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(left), static_cast<QGraphicsItem*>(right),
                                static_cast<QGraphicsItem*>(m_separator)})
        group->addToGroup(item);
    group->setPos(margin, 0);

    const QRectF bounds = group->boundingRect();
    // The group starts one margin in from the left; twice the margin leaves the same space on the
    // right.
    ApplyChangesToScene(QSizeF(std::round(bounds.width()) + 2 * margin, std::round(bounds.height())),
                        SceneBgSideBySide);
}

void DrawingToolCompareImages::OnScaleChanged(double)
{
    // The signals are connected before SetupGUI runs, so a call may come before there is a line.
    if (!Scene() || !m_separator)
        return;
    const QRectF visible =
        m_view.mapToScene(QRect(0, 0, m_view.viewport()->width(), m_view.viewport()->height()))
            .boundingRect();
    // The visible area is in scene coordinates but a line is set in its item's own, so the top
    // edge is converted. The height needs no conversion, as the layout here only moves the items.
    const QPointF top = m_separator->mapFromScene(QPointF(0, visible.y()));
    m_separator->setLine(0, top.y(), 0, top.y() + visible.height());
}

}  // namespace Tirvane
}  // namespace Zelbor
