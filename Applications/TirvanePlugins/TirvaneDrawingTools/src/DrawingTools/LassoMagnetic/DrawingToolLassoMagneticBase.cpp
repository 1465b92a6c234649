/*
 * Lets the user trace an outline whose points are pulled to image edges, and correct it
 * afterwards. A left press starts an outline in Idle and adds points in Drawing; mouse moves and
 * scroll ticks go through ProcessPaintMode, which adds magnet points and closes the outline once
 * the cursor reaches the finish area. Closing and removing go through Reset, which returns the
 * state to Idle and combines outlines where needed. Changes in m_polygons reach the document
 * through OnApply, while shape events rebuild the scene with notifications disabled, so that the
 * two directions do not feed each other.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

#include "DrawingTools/LassoMagnetic/CurrentOutline.h"
#include "DrawingTools/LassoMagnetic/EdgeSnap.h"
#include "DrawingTools/LassoMagnetic/LassoContextMenu.h"
#include "DrawingTools/LassoMagnetic/LassoCursor.h"
#include "DrawingTools/LassoMagnetic/LassoFrames.h"
#include "DrawingTools/LassoMagnetic/LassoRecord.h"
#include "DrawingTools/LassoMagnetic/LassoSceneItems.h"
#include "DrawingTools/LassoMagnetic/OutlineCombiner.h"
#include "DrawingTools/LassoMagnetic/OutlineHit.h"
#include "DrawingTools/LassoMagnetic/ScopeExit.h"
#include "DrawingTools/LassoMagnetic/ViewEdgeScroll.h"

#include <TirvaneDrawingTools/DrawingTools/LassoFinishArea.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVector2D>

#include <optional>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// At most 20 scroll steps a second while the cursor stays at an edge of the view.
constexpr int SCROLL_INTERVAL_MS = 50;
// A distance on screen: users of it divide by the view's scale, so the reach looks the same at
// each zoom. At scale 2 it is 10 scene units, at scale 0.5 it is 40.
constexpr double MAGNET_VIEW_PIXELS = 20.0;
const std::string SOURCE_PATH =
    "Applications/TirvanePlugins/TirvaneDrawingTools/DrawingTools/LassoMagnetic/"
    "DrawingToolLassoMagneticBase";
constexpr int REPLAY_LINE = 667;
constexpr auto LASSO_TOOL_ID = static_cast<DovizIded::IToolsId::Value>(8);

}  // namespace

// The current outline and point of the tool.
class DrawingToolLassoMagneticBase::Impl : public CurrentOutline
{
public:
    using CurrentOutline::CurrentOutline;
};

DrawingToolLassoMagneticBase::DrawingToolLassoMagneticBase(QGraphicsView& view,
                                                           SP<DovizIded::IDovizIdedDrawer> drawer)
    : DrawingToolEmpty(view, drawer), m_impl(std::make_unique<Impl>(&m_polygons, &m_state))
{
    m_scrollTimer = new QTimer(this);
    // Needed before the replay below, because showing a record hides the fake point and updates
    // the grey region through m_items.
    m_items = std::make_unique<LassoSceneItems>(view);
    m_contextMenu = new QMenu(&view);
    m_finishArea = std::make_unique<LassoFinishArea>(view);

    InitFrames();
    SetMouseTracking(true);

    if (m_drawer) {
        // Selections already in the document are replayed as shape events, so they are shown by
        // the same code as later changes.
        for (const DovizIded::ShapeInfo& shape : m_drawer->GetShapes(DovizIded::ShapeTypeLasso)) {
            DrawerEventShapeItem event;
            event.file = SOURCE_PATH;
            event.line = REPLAY_LINE;
            event.shapeInfo = DovizIded::ShapeInfo(shape->Clone());
            event.changeKind = 0;
            HandleChangeShapeItem(event);
        }
    }

    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Lasso = TirvaneLasso::IObjectsConnectorID;
    // The leading 2 and 1 in these strings are the codes that Qt's SIGNAL and SLOT macros put
    // before a signature: 2 for a signal, 1 for a slot. The rest must match the declared
    // signature, as it is looked up by name at run time.
    Util::ObjectsConnector::registerEmitter(
        Int::TRACK_ONCE_EVENT_STRING, this,
        "2trackOnceEvent(const std::string&, const DovizIded::ParamListString&)", false);
    Util::ObjectsConnector::registerReceiver(Lasso::MAGNETIC_LASSO_RESET_ALL, this, "1OnResetSelection()",
                                             false);
    Util::ObjectsConnector::registerReceiver(Lasso::MAGNETIC_LASSO_MINUS_ACTIVATED, this,
                                             "1OnSetLassoMinus(bool)", false);
    Util::ObjectsConnector::registerReceiver(Int::SCALE_CANCHED, this, "1OnUpdateButtonsPosition()", true);
    Util::ObjectsConnector::registerReceiver(Int::SCALE_CANCHED, this, "1OnCloseInfoTip()", true);
    Util::ObjectsConnector::registerReceiver(Int::LOCALE_CHANGED, this, "1OnLocaleChanged()", false);
    Util::ObjectsConnector::registerEmitter(
        Int::THROW, this, "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);

    // Connected after the replay, so showing the stored record at start-up does not write it back
    // through OnApply.
    connect(&m_polygons, &LassoPolygonsHelper::applyChanges, this, &DrawingToolLassoMagneticBase::OnApply);
    m_scrollTimer->setInterval(SCROLL_INTERVAL_MS);
    connect(m_scrollTimer.data(), &QTimer::timeout, this, &DrawingToolLassoMagneticBase::OnScroll);
    updateCursor();

    LassoContextMenu::AddActions(*m_contextMenu, this);
    connect(FindAction(DeletePoint), &QAction::triggered, this,
            &DrawingToolLassoMagneticBase::OnDeleteCurrentPoint);
    connect(FindAction(DeletePolygon), &QAction::triggered, this,
            &DrawingToolLassoMagneticBase::OnDeleteCurrentPolygon);
    connect(FindAction(CloseOutline), &QAction::triggered, this,
            &DrawingToolLassoMagneticBase::OnFinishPaint);
}

// The scene is cleared first, while m_items, m_polygons and m_impl still exist. The menu is a
// child of the view and would outlive the tool, so it is deleted here; the timer is a child of the
// tool, so only the pointer is cleared and QObject deletes the timer.
DrawingToolLassoMagneticBase::~DrawingToolLassoMagneticBase()
{
    HandleResetWorkspaceControllerImpl();
    m_finishArea.reset();
    delete m_contextMenu;
    m_scrollTimer.clear();
    m_impl.reset();
}

LassoPolygon* DrawingToolLassoMagneticBase::GetCurrentPolygon() const
{
    return m_impl->current.data();
}

int DrawingToolLassoMagneticBase::GetCurrentIndex() const
{
    return m_impl->currentIndex;
}

QPointF DrawingToolLassoMagneticBase::GetFakePointCenter() const
{
    return m_items ? m_items->FakePointCenter() : QPointF();
}

bool DrawingToolLassoMagneticBase::IsFakePointShown() const
{
    return m_items && m_items->IsFakePointShown();
}

const GreyRegionItem* DrawingToolLassoMagneticBase::GetGreyRegion() const
{
    return m_items ? m_items->GetGreyRegion() : nullptr;
}

LassoInfoToolTipWidget* DrawingToolLassoMagneticBase::GetInfoTip() const
{
    return m_items ? m_items->GetInfoTip() : nullptr;
}

QPoint DrawingToolLassoMagneticBase::EventScenePoint(const QPoint& viewportPosition) const
{
    const QPointF p = m_view.mapToScene(viewportPosition);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QPoint DrawingToolLassoMagneticBase::CursorScenePoint() const
{
    const QPointF p = m_view.mapToScene(m_view.mapFromGlobal(QCursor::pos()));
    return QPoint(qRound(p.x()), qRound(p.y()));
}

// Changes the argument itself; several callers ignore the returned reference. QRect's two-corner
// constructor counts the bottom-right corner as inside, hence the -1: a scene of 800 by 600 at the
// origin allows x up to 799 and y up to 599.
QPoint& DrawingToolLassoMagneticBase::ClampIntoScene(QPoint& point) const
{
    const QRectF r = m_view.sceneRect();
    return MoveToRectBorder(point, QRect(QPoint(qRound(r.left()), qRound(r.top())),
                                         QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1)));
}

void DrawingToolLassoMagneticBase::InitFrames()
{
    LassoFrames::Prepare(m_drawer, m_imageFrame, m_alphaFrame);
}

// Magnetize and CheckIntersection read the stored frames, so these are prepared anew for each
// frame event.
void DrawingToolLassoMagneticBase::HandleFrameInternal(const DrawerEventFrame&)
{
    InitFrames();
}

// Replaces the whole scene selection by the one in the event. Empty shapes, other shape types and
// shapes of other tools are ignored.
void DrawingToolLassoMagneticBase::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    if (!shape.operator->() || shape->GetCurrentToolID() != LASSO_TOOL_ID ||
        shape->GetShapeType() != DovizIded::ShapeTypeLasso)
        return;
    const bool enabled = m_polygons.IsNotificationsEnabled();
    m_polygons.EnableNotifications(false);
    ScopeExit restore([this, enabled] { m_polygons.EnableNotifications(enabled); });

    // Converted before anything is cleared, so a record that throws here leaves the outlines on
    // screen untouched.
    const DovizIded::LassoInfo record = shape->ToLassoInfo();
    m_state = Idle;
    m_items->HideFakePoint();
    m_polygons.ClearKeepingButtons();
    // Declared after restore and therefore run before it: the kept buttons are dropped while
    // notifications are still disabled, also when Show throws.
    ScopeExit dropKept([this] { m_polygons.DropKeptButtons(); });
    LassoRecord::Show(record, m_polygons, m_view, *this, *m_impl);
    UpdateGreyRegion();
}

// Brings the scene back to what the document holds after a failed write. Only the first lasso
// shape is used, the same one OnApply writes to. A read that throws an Exception does not leave
// this method; it continues with the clearing below.
void DrawingToolLassoMagneticBase::RebuildFromDocument()
{
    try {
        const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeLasso);
        if (!shapes.empty()) {
            DrawerEventShapeItem event;
            event.shapeInfo = DovizIded::ShapeInfo(shapes.front()->Clone());
            HandleChangeShapeItemInternal(event);
            return;
        }
    } catch (const Exception& error) {
        LOG(ERROR) << "The document's lasso record could not be read: "
                   << boost::diagnostic_information(error);
    }
    // No record to show: the selection shows empty, as the document holds it.
    const bool enabled = m_polygons.IsNotificationsEnabled();
    m_polygons.EnableNotifications(false);
    m_state = Idle;
    m_items->HideFakePoint();
    m_polygons.Clear(true);
    m_polygons.EnableNotifications(enabled);
    UpdateGreyRegion();
}

// Runs on applyChanges. It starts from the stored record where there is one and rewrites only its
// rendering settings, so the record's other data is carried over.
void DrawingToolLassoMagneticBase::OnApply()
{
    try {
        const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeLasso);
        DovizIded::LassoInfo record =
            shapes.empty() ? DovizIded::LassoInfo(LASSO_TOOL_ID) : shapes.front()->ToLassoInfo();
        DovizIded::LassoInfoDetails::RenderingType& selection = record.RenderingSettings();
        LassoRecord::Write(m_polygons.Polygons(), *m_impl, selection);
        record.SetSaved(!selection.lassos.empty());
        // An empty selection is written only over an existing record, which is how clearing
        // reaches the document. With no record and no outlines nothing is applied, so a document
        // without a lasso does not gain an empty one.
        if (!shapes.empty() || !selection.lassos.empty()) {
            DovizIded::ShapeInfoBase::Ptr stored;
            m_drawer->ApplyShape(DovizIded::ShapeInfo(record), stored);
        }
    } catch (const Exception&) {
        // The document keeps its previous record: report the failure and show that record again, so that
        // the scene and the document agree.
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << "The lasso selection could not be written: " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
        RebuildFromDocument();
    }
}

bool DrawingToolLassoMagneticBase::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return true;
    // Outside drawing a press has three possible meanings, tried in this order: on a point button
    // it is left to that button, near an outline it inserts a point there, and elsewhere it starts
    // a new outline if the state is Idle.
    if (m_state != Drawing) {
        if (ButtonUnderMouse())
            return false;
        m_cursorPoint = EventScenePoint(event->pos());
        if (CheckForCorrect(true))
            return false;
        if (m_state == Idle) {
            // The new outline has no points yet, so notifications stay disabled until it has been
            // added and made current.
            const bool enabled = m_polygons.IsNotificationsEnabled();
            m_polygons.EnableNotifications(false);
            m_state = Drawing;
            m_polygons.Add(m_view, *this, m_minus, QPolygon(), QPolygon());
            m_impl->Set(m_polygons.Polygons().back().data());
            using Statistics = DovizIded::IStatisticsEventHandler;
            DovizIded::ParamListString parameters{
                {Statistics::KEY_TOOL_NAME,
                 Statistics::VAL_TOOL_NAME_MAGNETIC_LASSO +
                     (m_minus ? Statistics::SUFFIX_MINUS : Statistics::SUFFIX_PLUS)}};
            const std::string name = GetStatisticsParams(parameters);
            if (!name.empty())
                emit trackOnceEvent(name, parameters);
            m_polygons.EnableNotifications(enabled);
        }
    }
    // Not an else branch: the press that has just started an outline also gets here and places its
    // first point.
    if (m_state == Drawing && m_impl->current) {
        m_cursorPoint = m_lastPoint = EventScenePoint(event->pos());
        ClampIntoScene(m_lastPoint);
        m_impl->current->AddPoint(m_lastPoint, true);
        // The first point becomes the centre of the finish area that ProcessPaintMode tests the
        // cursor against.
        if (m_impl->current->GetCount() == 1)
            m_finishArea->SetCenter(m_lastPoint);
    }
    updateCursor();
    return true;
}

bool DrawingToolLassoMagneticBase::HandleMouseMoveEvent(QMouseEvent* event)
{
    m_cursorPoint = EventScenePoint(event->pos());
    if (ProcessPaintMode()) {
        int position = 0;
        // At a view edge the timer takes over, so that the picture goes on scrolling and the
        // tracing continues even when the mouse rests.
        if (NeedScroll(position) && m_scrollTimer)
            m_scrollTimer->start();
        return true;
    }
    return false;
}

// One tracing step towards m_cursorPoint, which the caller must set first; mouse moves and scroll
// ticks both end here. Returns false, with only the fake point hidden and the cursor updated, when
// nothing is being drawn.
bool DrawingToolLassoMagneticBase::ProcessPaintMode()
{
    m_items->HideFakePoint();
    if (m_state != Drawing) {
        updateCursor();
        return false;
    }
    m_items->ShowInfoTip();
    m_finishReached = m_finishArea->CheckPoint(m_cursorPoint);
    UpdateGreyRegion();
    Magnetize();
    UpdateFakePoint(true);
    updateCursor();
    if (m_finishReached)
        OnFinishPaint();
    m_view.viewport()->update();
    // Cleared only after OnFinishPaint, because the combining done on the way through Reset still
    // reads it.
    m_finishReached = false;
    return true;
}

bool DrawingToolLassoMagneticBase::MagnetizeToCorner(const QPoint& p)
{
    if (!m_imageFrame)
        return false;
    const std::optional<QPoint> corner = EdgeSnap(*m_imageFrame).Corner(p);
    if (!corner)
        return false;
    m_lastPoint = *corner;
    return true;
}

// Extends the outline by at most one point per call, from its end towards the cursor. Does nothing
// before the first click or without an image frame.
void DrawingToolLassoMagneticBase::Magnetize()
{
    LassoPolygon* polygon = m_impl->current.data();
    if (!polygon || polygon->isEmpty() || !m_imageFrame)
        return;
    // Removing excess points can leave the current index past the end, so it is checked right
    // after and moved to the last point if needed.
    const QPoint p0 = polygon->RemoveExcessPoints(m_cursorPoint);
    if (m_impl->currentIndex < 0 || m_impl->currentIndex >= polygon->GetCount())
        m_impl->currentIndex = polygon->GetCount() - 1;
    m_lastPoint = p0;

    const double reach = MAGNET_VIEW_PIXELS / m_view.transform().m11();
    const std::optional<EdgeSnap::Step> next = EdgeSnap(*m_imageFrame).Next(p0, m_cursorPoint, reach);
    if (!next)
        return;
    m_lastPoint = next->point;
    if (next->offImage) {
        ClampIntoScene(m_lastPoint);
        // Once clamped, an off-image step may land next to the previous point. It is dropped if
        // closer than the reach: at scale 1, a point 15 units from the last one is not added.
        if (double(QVector2D(m_lastPoint - polygon->back().pos).length()) < reach)
            return;
    }
    if (m_lastPoint == polygon->back().pos)
        return;
    polygon->AddPoint(m_lastPoint, false);
    m_impl->currentIndex = polygon->GetCount() - 1;
}

// Adds the cursor position as the last point, closes the outline and then either keeps or discards
// it through Reset. Reached from the finish area and from the menu action, which the Enter keys
// also trigger.
void DrawingToolLassoMagneticBase::OnFinishPaint()
{
    if (m_state != Drawing || !m_impl->current)
        return;
    ClampIntoScene(m_cursorPoint);
    m_impl->current->AddPoint(m_cursorPoint, false);
    const bool locked = m_polygons.IsNotificationsLocked();
    m_polygons.LockNotifications(true);
    m_impl->Close();
    m_items->HideInfoTip();
    // Counted after Close has dropped a last point equal to the first. Four points ending on the
    // start count as 3, and the outline is discarded with notifications disabled; from 4 points on
    // it is kept.
    const int n = m_impl->current ? m_impl->current->GetCount() : 0;
    const bool enabled = m_polygons.IsNotificationsEnabled();
    if (n <= 3)
        m_polygons.EnableNotifications(false);
    m_items->HideFakePoint();
    Reset(n < 4);
    m_impl->UpdateSelectedButton();
    m_finishReached = false;
    if (n <= 3)
        m_polygons.EnableNotifications(enabled);
    m_polygons.LockNotifications(locked);
}

// Ends drawing and, with removeCurrent, removes the current outline; otherwise the outlines are
// combined. Dropping an outline still being drawn disables notifications, while the other cases
// lock them. The previous value of whichever switch was used comes back on leaving, also after an
// exception.
void DrawingToolLassoMagneticBase::Reset(bool removeCurrent)
{
    const auto& polygons = m_polygons.Polygons();
    const bool byEnabling = removeCurrent && !polygons.empty() && m_state == Drawing;
    const bool savedFlag =
        byEnabling ? m_polygons.IsNotificationsEnabled() : m_polygons.IsNotificationsLocked();
    if (byEnabling)
        m_polygons.EnableNotifications(false);
    else
        m_polygons.LockNotifications(true);
    ScopeExit restore([this, byEnabling, savedFlag] {
        if (byEnabling)
            m_polygons.EnableNotifications(savedFlag);
        else
            m_polygons.LockNotifications(savedFlag);
    });
    // Set after byEnabling has been worked out from the old state, and before UpdateGreyRegion,
    // which depends on whether the tool is drawing.
    m_state = Idle;

    if (!byEnabling && (!removeCurrent || polygons.empty())) {
        CheckIntersection();
    } else {
        // Falls back to the last outline when the current one is not in the list: with three
        // outlines and no current one, index 2 is removed.
        int t = int(polygons.size()) - 1;
        for (size_t i = 0; i < polygons.size(); ++i)
            if (polygons[i].data() == m_impl->current.data())
                t = int(i);
        // Must be asked before Remove, since afterwards index t stands for another outline or for
        // none.
        const bool nested = OutlineCombiner::EnclosesLaterOutline(polygons, t);
        m_polygons.Remove(t, true);
        m_impl->Set(polygons.empty() ? nullptr : polygons.back().data());
        if (byEnabling) {
            m_items->HideFakePoint();
            m_items->HideInfoTip();
        }
        if (nested)
            CheckIntersection();
    }
    UpdateGreyRegion();
    m_view.viewport()->update();
}

// Deletes the current point, and the whole outline once 3 or fewer points remain: removing one of
// 4 leaves 3, so Reset(true) follows. Notifications stay locked over both steps, and the former
// lock state returns at the end.
void DrawingToolLassoMagneticBase::OnDeleteCurrentPoint()
{
    if (!m_impl->HasCurrentPoint())
        return;
    const bool locked = m_polygons.IsNotificationsLocked();
    m_polygons.LockNotifications(true);
    const bool drawing = m_state == Drawing;
    const bool enabled = m_polygons.IsNotificationsEnabled();
    if (drawing)
        m_polygons.EnableNotifications(false);
    m_impl->DeleteCorrectedPoint();
    if (drawing)
        m_polygons.EnableNotifications(enabled);
    if (!m_impl->current || m_impl->current->GetCount() <= 3) {
        Reset(true);
    } else if (drawing && m_impl->HasCurrentPoint()) {
        // While drawing, the mouse is moved onto the point that is now current. Tracing follows
        // the cursor, so leaving it where it was would make the next move pull the outline back
        // there.
        const QPoint onScreen = m_view.viewport()->mapToGlobal(
            m_view.mapFromScene(QPointF(m_impl->current->at(m_impl->currentIndex).pos)));
        Util::setCursorPosition(onScreen.x(), onScreen.y());
        UpdateFakePoint(true);
    }
    UpdateGreyRegion();
    m_view.viewport()->update();
    m_polygons.LockNotifications(locked);
}

void DrawingToolLassoMagneticBase::OnDeleteCurrentPolygon()
{
    Reset(true);
}

// Tells whether the cursor is close enough to an outline to correct it. With apply false nothing
// changes, which is how updateCursor uses it; with apply true the hit also inserts a point and
// makes it current.
bool DrawingToolLassoMagneticBase::CheckForCorrect(bool apply)
{
    const auto& polygons = m_polygons.Polygons();
    if (polygons.empty())
        return false;
    std::vector<QPolygon> outlines;
    for (const auto& polygon : polygons) {
        QPolygon points;
        for (int j = 0; j < polygon->GetCount(); ++j)
            points << polygon->at(j).pos;
        outlines.push_back(std::move(points));
    }
    const OutlineHit::Hit hit = OutlineHit::Nearest(outlines, m_cursorPoint);
    const double best = hit.distance;
    const bool onSegment = hit.onSide;
    const int bestPolygon = hit.outline, bestIndex = hit.index;
    // Half the magnet distance, so 10 pixels on screen: 5 scene units at scale 2.
    const double reach = MAGNET_VIEW_PIXELS / m_view.transform().m11() * 0.5;
    if (best < reach && apply) {
        LassoPolygon* polygon = polygons[size_t(bestPolygon)].data();
        if (onSegment) {
            ClampIntoScene(m_cursorPoint);
            polygon->InsertPoint(bestIndex, m_cursorPoint);
        } else {
            polygon->InsertPoint(bestIndex, polygon->at(bestIndex).pos);
        }
        m_impl->Set(bestIndex, polygon);
        UpdateGreyRegion();
        return true;
    }
    return best < reach;
}

// Makes the point that owns the button current. When no outline knows the button, the current
// point stays as it was and the result is false.
bool DrawingToolLassoMagneticBase::ActivatePoint(PointButtonItem* button)
{
    for (const auto& polygon : m_polygons.Polygons()) {
        const int index = polygon->GetButtonIndex(button);
        if (index != -1) {
            m_impl->Set(index, polygon.data());
            return true;
        }
    }
    return false;
}

void DrawingToolLassoMagneticBase::mousePressEvent(PointButtonItem* button)
{
    ActivatePoint(button);
    updateCursor();
}

void DrawingToolLassoMagneticBase::mouseMoveEvent(const QPointF& sceneDelta, PointButtonItem*)
{
    if (!m_impl->HasCurrentPoint() || !m_impl->current->at(m_impl->currentIndex).button)
        return;
    // Marks a real drag. A press and release without a move never gets here, so the release then
    // skips combining the outlines.
    m_state = MovingPoint;
    m_impl->current->MovePoint(m_impl->currentIndex, sceneDelta);
    UpdateGreyRegion();
    updateCursor();
}

void DrawingToolLassoMagneticBase::mouseReleaseEvent(PointButtonItem*)
{
    const bool locked = m_polygons.IsNotificationsLocked();
    m_polygons.LockNotifications(true);
    // Keeps notifications locked through both the change signal and the combining that may follow
    // it.
    ScopeExit restore([this, locked] { m_polygons.LockNotifications(locked); });
    if (m_impl->current)
        emit m_impl->current->changed();
    if (m_state == MovingPoint) {
        // Outlines are combined once, when the drag ends, and not at each move.
        CheckIntersection();
        UpdateGreyRegion();
        updateCursor();
        m_state = Idle;
    }
}

void DrawingToolLassoMagneticBase::handleContextMenu(const QPointF& screenPosition, PointButtonItem* button)
{
    // The menu's actions work on the current point, so the clicked one has to become current
    // before the menu opens.
    if (!ActivatePoint(button))
        return;
    LassoContextMenu::ExecOnPoint(*m_contextMenu, screenPosition.toPoint());
}

bool DrawingToolLassoMagneticBase::HandleContextMenuEvent(QContextMenuEvent* event)
{
    const bool underMouse = ButtonUnderMouse();
    // While drawing, the picture menu opens wherever the mouse is. In Idle it opens only away from
    // the buttons, as a point has its own menu in handleContextMenu.
    if (m_state == Drawing || (m_state == Idle && !underMouse)) {
        LassoContextMenu::ExecOnPicture(*m_contextMenu, m_state == Drawing, !m_polygons.Polygons().empty(),
                                        QCursor::pos());
        event->ignore();
        return true;
    }
    return underMouse;
}

QAction* DrawingToolLassoMagneticBase::FindAction(ContextAction action) const
{
    return LassoContextMenu::Find(*m_contextMenu, action);
}

// Keys trigger the same QAction objects as the menu, so both run the slots connected in the
// constructor.
void DrawingToolLassoMagneticBase::HandleAction(ContextAction action)
{
    FindAction(action)->activate(QAction::Trigger);
}

// Keys are handled only while there is a current outline. Enter is also consumed outside drawing,
// where OnFinishPaint returns at once.
bool DrawingToolLassoMagneticBase::HandleKeyPressEvent(QKeyEvent* event)
{
    if (!m_impl->current)
        return false;
    switch (event->key()) {
        case Qt::Key_Escape:
            HandleAction(DeletePolygon);
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            HandleAction(DeletePoint);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            HandleAction(CloseOutline);
            return true;
        default:
            return false;
    }
}

void DrawingToolLassoMagneticBase::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    if (m_state == Drawing && !m_polygons.Polygons().empty())
        m_finishArea->Paint(device);
}

void DrawingToolLassoMagneticBase::HandleResetWorkspaceController()
{
    HandleResetWorkspaceControllerImpl();
}

// Empties the scene without touching the document: with notifications disabled, the clearing does
// not lead to OnApply and the stored record stays. Shared by the handler and the destructor.
void DrawingToolLassoMagneticBase::HandleResetWorkspaceControllerImpl()
{
    m_items->Remove();
    const bool enabled = m_polygons.IsNotificationsEnabled();
    m_polygons.EnableNotifications(false);
    m_polygons.Clear(true);
    m_polygons.EnableNotifications(enabled);
}

void DrawingToolLassoMagneticBase::updateCursor()
{
    // The search for a nearby outline copies every point, and the && limits it to the Idle state.
    UpdateCursorImpl(LassoCursor::ForState(m_state, m_minus, m_state == Idle && CheckForCorrect(false)));
}

QCursor DrawingToolLassoMagneticBase::GetLassoMagneticCursor() const
{
    return LassoCursor::Lasso(m_minus);
}

bool DrawingToolLassoMagneticBase::ButtonUnderMouse() const
{
    for (const auto& polygon : m_polygons.Polygons())
        if (polygon->GetUnderMouse() >= 0)
            return true;
    return false;
}

// Uses the mouse's present position and not m_cursorPoint, since scale changes and point deletion
// call this without a mouse event.
void DrawingToolLassoMagneticBase::UpdateFakePoint(bool show)
{
    QPoint p = CursorScenePoint();
    m_items->ShowFakePoint(show, ClampIntoScene(p));
}

void DrawingToolLassoMagneticBase::UpdateGreyRegion()
{
    m_items->UpdateGreyRegion(m_state == Drawing, m_polygons.Polygons());
}

// Sets position to the view edges the mouse is at, with 0 meaning none; OnScroll passes the value
// on to the scroll step.
bool DrawingToolLassoMagneticBase::NeedScroll(int& position) const
{
    position = ViewEdgeScroll::Edges(m_view, m_view.mapFromGlobal(QCursor::pos()));
    return position != 0;
}

void DrawingToolLassoMagneticBase::OnScroll()
{
    int position = 0;
    if (m_state == Idle || !NeedScroll(position)) {
        if (m_scrollTimer)
            m_scrollTimer->stop();
        return;
    }
    ViewEdgeScroll::Step(m_view, position);
    // After the step the same place on screen maps to another scene point, so the position is read
    // again before tracing goes on.
    m_cursorPoint = CursorScenePoint();
    ProcessPaintMode();
}

// An outline receives the minus setting when it is added, so one still being drawn is dropped when
// the setting is received.
void DrawingToolLassoMagneticBase::OnSetLassoMinus(bool on)
{
    m_minus = on;
    if (m_state == Drawing)
        Reset(true);
}

// Notifications keep their present setting here, unlike in the workspace reset, so clearing can
// reach OnApply and empty the document's record too.
void DrawingToolLassoMagneticBase::OnResetSelection()
{
    if (m_polygons.Polygons().empty())
        return;
    if (m_state == Drawing) {
        m_state = Idle;
        m_items->HideFakePoint();
    }
    m_polygons.Clear(true);
    m_view.viewport()->update();
    UpdateGreyRegion();
    m_items->HideInfoTip();
}

// Runs when the scale changes. Passing the present visibility moves a shown fake point and leaves
// a hidden one hidden.
void DrawingToolLassoMagneticBase::OnUpdateButtonsPosition()
{
    UpdateFakePoint(m_items->IsFakePointShown());
    m_polygons.ForEach([](LassoPolygon& polygon) { polygon.UpdateButtonsPosition(); });
}

void DrawingToolLassoMagneticBase::OnCloseInfoTip()
{
    m_items->HideInfoTip();
}

void DrawingToolLassoMagneticBase::OnLocaleChanged()
{
    LassoContextMenu::Retranslate(*m_contextMenu);
}

bool DrawingToolLassoMagneticBase::CheckSelfIntersection()
{
    LassoPolygon* polygon = m_impl->current.data();
    if (!polygon)
        return false;
    return OutlineCombiner(m_polygons, m_view, *this).SplitSelfCrossing(*polygon, m_finishReached);
}

// m_finishReached is true here only when the outline was closed by reaching the finish area;
// closing it through the menu or keys passes false.
void DrawingToolLassoMagneticBase::CheckIntersection()
{
    OutlineCombiner(m_polygons, m_view, *this)
        .Combine(*m_impl, m_imageFrame.get(), m_alphaFrame.get(), m_finishReached);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
