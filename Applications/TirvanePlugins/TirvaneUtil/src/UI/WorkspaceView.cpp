/*
 * Shows a document's scene with zooming, fitting and panning, and offers input to the current
 * drawing tool before Qt's own handling. Outside hand mode an event goes to the tool first; if the
 * tool does not consume it, or throws, the base class gets it. Zoom requests meet in
 * ScaleToPercent, which ends by rechecking the scroll bars and whether panning is possible. That
 * check, the fit mode and resizeEvent call into each other, and the scaling and scroll-bar lock
 * flags keep them from undoing one another. SetWorkspaceController swaps documents: it retires the
 * early picture, builds a new tool and moves the event registration.
 */
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <TirvaneUtil/DrawingTools/UniversalDrawingTool.h>
#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/DragTipController.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Utils/KeyCodes.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Utils/ToolTipManager.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>
#include <TirvanePluginsInt/PropertyConstants.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QGraphicsPixmapItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QScrollBar>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace WorkspaceViewDetail {

const char* const IMAGE_TAG = "<img src=\"%1\"/>";
const char* const TOOLTIP_ICON_HAND = ":/Tirvane/ToolTip/Icons/hand.png";
const char* const TOOLTIP_ICON_MOUSE = ":/Tirvane/ToolTip/Icons/mouse.png";

// Process-wide, shared by every view: the notify request carried into the nested scroll-bar check, and
// the pinch direction with the count of ignored steps against it.
bool s_needNotify = false;
int s_lastScaleValue = 0;
int s_numberOfDecreases = 0;

// How long the early picture of an opening file waits for a window just shown to come on screen.
const int OPENING_PREVIEW_EXPOSE_WAIT_MS = 1000;

// Until the window of the shown widget is on screen (its first exposure paints it) or the time is up,
// handles the window system's and queued events, no user input; false when the widget is hidden or the
// window did not come on screen in time.
bool WaitUntilWindowExposed(QWidget& widget, int timeoutMs)
{
    QWindow* const handle = widget.isVisible() ? widget.window()->windowHandle() : nullptr;
    if (handle == nullptr || !handle->isVisible())
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!handle->isExposed() && !waited.hasExpired(timeoutMs)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!handle->isExposed())
            QThread::msleep(1);
    }
    // Asked again after the loop, so a window exposed during the last pass counts even if the time
    // has run out.
    return handle->isExposed();
}

// The tip that tells how to pan the zoomed image.
class HandTip : public DragTipController, public IToolTipProvider
{
public:
    // The pointer is not owned. The view passes its own tool tip manager, which therefore has to
    // outlive this tip.
    explicit HandTip(IToolTip* toolTip) : m_toolTip(toolTip) {}

    void ShowHandTip(bool show) override
    {
        // A request with show set to false is ignored: it does not hide a tip already on screen.
        if (IsEnabled() && show && m_toolTip)
            m_toolTip->showToolTip(this);
    }

    QString GetDescription() const override
    {
        return QCoreApplication::translate(
                   "Zelbor::Tirvane::WorkspaceView::HandTip",
                   "<html><head/><body>\t\t<style> Text { font: 12px; } </style>\t\t<Text>Click and drag "
                   "while "
                   "holding <b>Space</b>+%1 or use the <b>hand</b> tool %2 to move the zoomed image "
                   "around.</Text>\t</body></html>")
            .arg(QString(IMAGE_TAG).arg(TOOLTIP_ICON_MOUSE), QString(IMAGE_TAG).arg(TOOLTIP_ICON_HAND));
    }

    std::string GetSettingsName() const override { return "WorkspaceViewDragToolTip"; }

private:
    IToolTip* m_toolTip;
};

// Runs a call of the drawing tool; what it throws is logged and counts as not consumed.
template <class Call>
bool ToolConsumes(const char* what, Call call)
{
    bool consumed = false;
    LoggedCall(what, [&] { consumed = call(); });
    return consumed;
}

// Clears the notify request on every exit of the scroll-bar check.
struct NotifyReset
{
    ~NotifyReset() { s_needNotify = false; }
};

}  // namespace WorkspaceViewDetail

using WorkspaceViewDetail::ToolConsumes;

// The tip is built from the tool tip manager's pointer, so the manager has to be initialized
// before it. Members are initialized in the order of their declaration, not of this list.
WorkspaceView::WorkspaceView(QWidget* parent)
    : QGraphicsView(parent),
      m_toolTipManager(std::make_unique<ToolTipManager>(this)),
      m_dragTip(std::make_unique<WorkspaceViewDetail::HandTip>(m_toolTipManager.get())),
      m_contextMenuTimer(new QTimer(this)),
      m_emitter(new ScalableViewEmitter(this)),
      m_dragAndDrop(*this)
{
    m_contextMenuTimer->setSingleShot(true);
    m_contextMenuTimer->setInterval(CONTEXT_MENU_DELAY_MS);
    connect(m_contextMenuTimer, &QTimer::timeout, this, &WorkspaceView::OnContextMenu);

    m_contextMenu.setObjectName(QStringLiteral("workspaceContextMenu"));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The grabbed pinch arrives as a QEvent::Gesture, which event() picks out and passes to
    // gestureEvent.
    grabGesture(Qt::PinchGesture);

    connect(m_emitter, &ScalableViewEmitter::enableDragMode, this, [this](bool enabled) {
        if (m_dragTip)
            m_dragTip->ShowHandTip(enabled);
    });

    using Util::ObjectsConnector;
    namespace ID = TirvaneInt::IObjectsConnectorID;
    namespace WS = Workspace::IObjectsConnectorID;
    // The leading 2 and 1 are what Qt's SIGNAL and SLOT macros put before a signature. The strings
    // are matched at run time, so renaming a signal or slot, or changing its parameters, still
    // compiles and has to be repeated here by hand.
    ObjectsConnector::registerEmitter(WS::OPEN_FILE_IMAGE_DROP, this, "2openImage(const QPixmap&)", false);
    ObjectsConnector::registerEmitter(WS::PREVIOUS_FILE_ARROW, this, "2prevFileArrow()", false);
    ObjectsConnector::registerEmitter(WS::NEXT_FILE_ARROW, this, "2nextFileArrow()", false);
    ObjectsConnector::registerEmitter(WS::PREVIOUS_FILE_PAGE, this, "2prevFilePage()", false);
    ObjectsConnector::registerEmitter(WS::NEXT_FILE_PAGE, this, "2nextFilePage()", false);
    ObjectsConnector::registerEmitter(WS::DELETE_FILE, this, "2delFile()", false);
    ObjectsConnector::registerEmitter(ID::BRUSH_SIZE_CHANGED, this, "2changeBrushSize(bool)", false);
    ObjectsConnector::registerEmitter(ID::SCALE_CANCHED, m_emitter, "2scaleChanged(double)", true);
    ObjectsConnector::registerEmitter(ID::OPEN_FILE, this, "2openFile(const QString&)", false);
    ObjectsConnector::registerReceiver(WS::GET_DRAG, this, "1OnGetDrag(DragAndDropBase*&)", false);
    ObjectsConnector::registerReceiver(WS::OPENING_PREVIEW, this,
                                       "1ShowOpeningPreview(const QImage&, const QSize&)", false);
    ObjectsConnector::registerReceiver(WS::DRAG_TIPS_ENABLED, this, "1EnableDragTip(bool)", false);
    ObjectsConnector::registerReceiver(WS::UPDATE_CURSOR, this, "1onUpdateCursor()", false);
    ObjectsConnector::registerReceiver(ID::ACTIVATE_TOOL_WIDGET, this, "1setFocus()", false);
    ObjectsConnector::registerReceiver(ID::SET_WORKSPACE_FOCUS, this, "1SetFocus(bool)", false);
    ObjectsConnector::registerReceiver(ID::CORE_DRAWER_LOCK, this, "1OnCoreDrawerLock(bool)", false);
    ObjectsConnector::registerReceiver(ID::GUIDE_WIDGET_ACTIVATED, this, "1OnGuideWidgetActivated(bool)",
                                       false);

    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
}

QSize WorkspaceView::sizeHint() const
{
    return QAbstractScrollArea::sizeHint();
}

WorkspaceView::~WorkspaceView()
{
    // The document was given this view as an event handler, so the registration ends before
    // anything is torn down. The tip goes before the tool tip manager because it holds a plain
    // pointer to it.
    UnregisterFromDocument();
    m_tool.reset();
    m_pendingContextMenu.reset();
    m_dragTip.reset();
    m_toolTipManager.reset();
}

// SetWorkspaceController passes this provider to each tool it creates, so it has to be set before
// the first document arrives.
void WorkspaceView::Initialize(const std::weak_ptr<IDrawingToolProvider>& provider)
{
    m_provider = provider;
}

bool WorkspaceView::InHandMode() const
{
    // Qt's drag mode is the only record of hand mode; there is no separate flag to keep in step.
    return dragMode() != QGraphicsView::NoDrag;
}

bool WorkspaceView::HasToolAndScene() const
{
    return m_tool && scene();
}

bool WorkspaceView::IsDrawingToolAvailable() const
{
    return !InHandMode() && HasToolAndScene();
}

IToolTip* WorkspaceView::GetToolTipManager() const
{
    return m_toolTipManager.get();
}

void WorkspaceView::SetDragTipController(DragTipController* controller)
{
    // Takes ownership and destroys the previous controller. Null is allowed: the places that use
    // the tip check for it.
    m_dragTip.reset(controller);
}

void WorkspaceView::EnableToolTip(bool enabled)
{
    m_toolTipManager->setEnabled(enabled);
}

void WorkspaceView::EnableDragTip(bool enabled)
{
    if (m_dragTip)
        m_dragTip->SetEnabled(enabled);
}

void WorkspaceView::ResetCurrentSelection()
{
    // Tests for a tool and scene rather than IsDrawingToolAvailable, so a drawing can be cancelled
    // in hand mode too.
    if (HasToolAndScene())
        ToolConsumes("The drawing tool failed to cancel", [this] {
            m_tool->cancelDrawing();
            return true;
        });
}

// Zoom

double WorkspaceView::GetCurrentScalePercent() const
{
    // One matrix entry is enough because the view is scaled by the same factor on both axes and is
    // not rotated here.
    return transform().m11() * 100.0;
}

// Returns a bit mask: 2 when there is room to zoom out, 1 when there is room to zoom in, 0 without
// a scene. With limits of 10 and 800 percent, a view at 800 gives 2 and a view at 100 gives 3.
int WorkspaceView::CanScale() const
{
    if (!scene())
        return 0;
    const double current = GetCurrentScalePercent();
    int flags = 0;
    if (current > m_minimum)
        flags |= 2;
    if (current < m_maximum)
        flags |= 1;
    return flags;
}

// Clamps the target to the limits and divides by the present zoom, as scale() multiplies the
// current transform. Going from 50 to 75 percent gives 1.5; with a maximum of 60 it gives 1.2.
double WorkspaceView::ConvertPercentToScaleFactor(double percent) const
{
    return std::max(std::min(percent, m_maximum), m_minimum) / GetCurrentScalePercent();
}

void WorkspaceView::ScaleToPercent(double percent)
{
    const int flags = CanScale();
    if (flags == 0)
        return;
    // A request beyond a limit is dropped only when the view already stands at that limit.
    // Otherwise it goes on and is clamped, so a large step still reaches the limit exactly.
    if ((percent < m_minimum && (flags & 2) == 0) || (percent > m_maximum && (flags & 1) == 0))
        return;
    const double factor = ConvertPercentToScaleFactor(percent);

    bool anchored = false;
    QPoint anchor;
    QPointF anchorScene;
    // With the mouse over the view, the scene point under the cursor is remembered before scaling
    // so that it can be put back there. A cursor exactly at the viewport's top left corner gives a
    // null point and counts as no anchor.
    if (testAttribute(Qt::WA_UnderMouse)) {
        anchor = viewport()->mapFromGlobal(QCursor::pos());
        anchored = !anchor.isNull();
        anchorScene = mapToScene(anchor);
    }

    // While this is set, resizeEvent does not fit again. Scroll bars that come or go during
    // scaling resize the viewport, and a fit started from there would override the requested zoom.
    // The old value is put back at the end so that a nested call does not clear it early.
    const bool wasScaling = m_scaling;
    m_scaling = true;
    scale(factor, factor);
    if (anchored) {
        centerOn(anchorScene);
        // Centring brings the anchor to the middle, or as near as the scroll range allows, so its
        // real position is read back. In a viewport 800 wide with the cursor at 600, the anchor
        // lands at 400 and the target is 400 - (600 - 400) = 200. Centring on what is now at 200
        // shifts the content right by 200, which puts the anchor back at 600.
        const QPoint c = mapFromScene(anchorScene);
        const QPointF target(c.x() - (anchor.x() - viewport()->width() * 0.5),
                             c.y() - (anchor.y() - viewport()->height() * 0.5));
        centerOn(mapToScene(QPoint(qRound(target.x()), qRound(target.y()))));
    }
    // An explicit zoom ends fit mode. It is cleared before the scroll-bar check below, and
    // ScaleToFit sets it again once this method has returned.
    m_fitMode = false;
    if (m_emitter)
        emit m_emitter->scaleChanged(GetCurrentScalePercent());
    CheckDragModeForEnabled(true);
    m_scaling = wasScaling;
}

// Passing false only leaves fit mode and keeps the zoom as it is. Passing true picks the smaller
// of the two axis ratios: a rectangle of 1600 by 1000 in a viewport of 800 by 600 gives 0.5 and
// 0.6, so the view goes to 50 percent, still subject to the zoom limits.
void WorkspaceView::ScaleToFit(bool fit)
{
    if (!scene())
        return;
    if (!fit) {
        m_fitMode = false;
        return;
    }
    const QRectF rect = FitRect();
    if (rect.width() <= 0 || rect.height() <= 0 || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;  // Nothing to fit, or nowhere to fit it.
    // The lock makes CheckDragModeForEnabled return at once, so the scaling below cannot switch
    // the bars back on. The bars are turned off before measuring because they take space from the
    // viewport.
    m_scrollBarLock = true;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const double sx = viewport()->width() / rect.width();
    const double sy = viewport()->height() / rect.height();
    ScaleToPercent(std::min(sx, sy) * 100.0);
    // Has to follow ScaleToPercent, which clears the flag.
    m_fitMode = true;
    m_dragPossible = false;
    if (m_emitter)
        emit m_emitter->enableDragMode(false);
    m_scrollBarLock = false;
}

QRectF WorkspaceView::FitRect() const
{
    QRectF rect = sceneRect();
    if (const auto* workspace = dynamic_cast<const WorkspaceScene*>(scene())) {
        // The image stays in the middle of the view: the larger of two opposite margins counts twice.
        const QMarginsF room = workspace->GetFitMargins();
        const double x = std::max({room.left(), room.right(), 0.0});
        const double y = std::max({room.top(), room.bottom(), 0.0});
        // With margins of 10 on the left and 30 on the right, both sides grow by 30, so a width of
        // 1000 becomes 1060. The 0.0 in the maxima keeps negative margins from shrinking the
        // rectangle.
        rect.adjust(-x, -y, x, y);
    }
    return rect;
}

void WorkspaceView::FollowFitMargins()
{
    if (!scene())
        return;
    // One pixel of slack on each side absorbs the rounding of mapFromScene to whole pixels;
    // without it a picture that just fits could count as cut off.
    const QRect port = viewport()->rect().adjusted(-1, -1, 1, 1);
    const auto shown = [&](const QRectF& rect) { return port.contains(mapFromScene(rect).boundingRect()); };
    // Fitted, or the whole image shown but not the room around it: the view zooms out to show both.
    if (m_fitMode || (shown(sceneRect()) && !shown(FitRect())))
        ScaleToFit(true);
}

// Refuses a limit that would cross the other one, so the minimum stays at or below the maximum, as
// the clamping in ConvertPercentToScaleFactor needs. Equal limits are accepted. The current zoom
// is not adjusted to a new limit.
bool WorkspaceView::SetRestrictionForScale(ScalePolicy policy, double percent)
{
    if (policy == ScaleMinimum && percent <= m_maximum) {
        m_minimum = percent;
        return true;
    }
    if (policy == ScaleMaximum && percent >= m_minimum) {
        m_maximum = percent;
        return true;
    }
    return false;
}

double WorkspaceView::GetRestrictionForScale(ScalePolicy policy) const
{
    if (policy == ScaleMinimum)
        return m_minimum;
    if (policy == ScaleMaximum)
        return m_maximum;
    return -1;
}

void WorkspaceView::SetScaleStep(double step)
{
    m_scaleStep = step;
}

double WorkspaceView::GetScaleStep() const
{
    return m_scaleStep;
}

double WorkspaceView::SteppedPercent(int sign) const
{
    const double current = GetCurrentScalePercent();
    // The step is a share of the current zoom, not a fixed number of points. With a step of 10, 50
    // percent goes up to 55, and a step back down gives 49.5 rather than 50.
    return current + current / 100.0 * sign * m_scaleStep;
}

void WorkspaceView::HandleWheelEvent(QWheelEvent* event)
{
    // Control has to be the only modifier; with another one held as well, the wheel scrolls. A
    // wheel event with no vertical part zooms by its horizontal part.
    if (event->modifiers() == Qt::ControlModifier) {
        const QPoint angle = event->angleDelta();
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        ScaleToPercent(SteppedPercent(delta > 0 ? 1 : -1));
        if (m_emitter)
            emit m_emitter->scaledByWheel();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void WorkspaceView::wheelView(double delta)
{
    ScaleToPercent(SteppedPercent(delta > 0 ? 1 : -1));
}

void WorkspaceView::gestureEvent(QGestureEvent* event)
{
    using namespace WorkspaceViewDetail;
    auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
    if (!pinch || !(pinch->changeFlags() & QPinchGesture::ScaleFactorChanged))
        return;
    const double factor = pinch->scaleFactor();
    // After a zoom-in step, the first two steps with a factor of 1 or less are dropped, so a small
    // wobble of the fingers does not reverse the zoom. The third such step in a row zooms out. A
    // factor above 1 acts at once and resets the count.
    if (s_lastScaleValue > 0 && factor <= 1 && s_numberOfDecreases <= 1) {
        ++s_numberOfDecreases;
        return;
    }
    s_numberOfDecreases = 0;
    s_lastScaleValue = factor > 1 ? 1 : -1;
    ScaleToPercent(SteppedPercent(s_lastScaleValue));
    if (m_emitter)
        emit m_emitter->scaledByGesture();
}

ScalableViewEmitter* WorkspaceView::GetEmitter() const
{
    return m_emitter.data();
}

QRectF WorkspaceView::GetSceneRect() const
{
    return sceneRect();
}

QRect WorkspaceView::GetViewRect() const
{
    return QRect(QPoint(0, 0), viewport()->size());
}

// Decides which scroll bars are needed and whether the picture can be panned. Changing a bar's
// policy resizes the viewport, so resizeEvent runs this method again from inside the setter, with
// notify false. The outer call then returns and leaves the rest to the nested one. At most one
// policy changes per pass, and the part that updates the panning state runs once both are settled.
void WorkspaceView::CheckDragModeForEnabled(bool notify)
{
    using namespace WorkspaceViewDetail;
    const NotifyReset reset;
    if (!scene() || m_scrollBarLock)
        return;
    const QRectF rect = sceneRect();
    // The fraction is cut off, so a picture wider than the viewport by less than a pixel brings no
    // scroll bar: 800.9 counts as 800.
    const int scaledWidth = static_cast<int>(rect.width() * transform().m11());
    const Qt::ScrollBarPolicy horizontal =
        viewport()->width() < scaledWidth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != horizontal) {
        // Has to be stored before the policy changes, as the nested check runs inside the setter
        // and would otherwise know only its own false.
        s_needNotify = s_needNotify || notify;
        setHorizontalScrollBarPolicy(horizontal);
        return;
    }
    const int scaledHeight = static_cast<int>(rect.height() * transform().m22());
    const Qt::ScrollBarPolicy vertical =
        viewport()->height() < scaledHeight ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != vertical) {
        s_needNotify = s_needNotify || notify;
        setVerticalScrollBarPolicy(vertical);
        return;
    }
    const bool possible = viewport()->width() < scaledWidth || viewport()->height() < scaledHeight;
    if (possible == m_dragPossible)
        return;
    m_dragPossible = possible;
    const bool tipsEnabled = m_dragTip && m_dragTip->IsEnabled();
    // The tip is shown by the slot connected to enableDragMode, and only while it is enabled.
    // Disabling it around the signal keeps a plain resize or frame event from showing it, and the
    // user's setting is restored afterwards.
    EnableDragTip(tipsEnabled && (notify || s_needNotify));
    if (m_emitter)
        emit m_emitter->enableDragMode(possible);
    EnableDragTip(tipsEnabled);
}

void WorkspaceView::SetDragMode(bool on)
{
    setDragMode(on ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    // Qt drops the viewport's cursor when hand dragging ends, so the tool has to set its own
    // again.
    if (!InHandMode() && HasToolAndScene())
        ToolConsumes("The drawing tool failed to set its cursor", [this] {
            m_tool->updateCursor();
            return true;
        });
}

// Input

bool WorkspaceView::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        gestureEvent(static_cast<QGestureEvent*>(event));
        return true;
    }
    return QGraphicsView::event(event);
}

void WorkspaceView::OnCoreDrawerLock(bool locked)
{
    m_coreBusy = locked;
    // A stroke begun before the lock may still receive its moves. Presses and double clicks are
    // swallowed while the lock holds, but releases still go through, so that stroke can end.
    m_strokeBeforeBusy = locked && IsLeftButtonDown();
}

void WorkspaceView::mousePressEvent(QMouseEvent* event)
{
    if (m_coreBusy) {
        event->accept();
        return;
    }
    m_leftButtonDown = event->buttons() & Qt::LeftButton;
    if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a mouse press",
                                                 [&] { return m_tool->HandleMousePressEvent(event); }))
        return;
    QGraphicsView::mousePressEvent(event);
}

void WorkspaceView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_coreBusy && !m_strokeBeforeBusy) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a mouse move",
                                                 [&] { return m_tool->HandleMouseMoveEvent(event); }))
        return;
    QGraphicsView::mouseMoveEvent(event);
}

void WorkspaceView::mouseReleaseEvent(QMouseEvent* event)
{
    // The buttons of a release event no longer include the one let go. Releasing the right button
    // with the left still held therefore does not end the stroke.
    m_leftButtonDown = event->buttons() & Qt::LeftButton;
    if (!m_leftButtonDown)
        m_strokeBeforeBusy = false;
    if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a mouse release",
                                                 [&] { return m_tool->HandleMouseReleaseEvent(event); }))
        return;
    QGraphicsView::mouseReleaseEvent(event);
}

void WorkspaceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_coreBusy) {
        event->accept();
        return;
    }
    if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a double click",
                                                 [&] { return m_tool->HandleMouseDoubleClickEvent(event); }))
        return;
    QGraphicsView::mouseDoubleClickEvent(event);
}

void WorkspaceView::leaveEvent(QEvent* event)
{
    if (IsDrawingToolAvailable() &&
        ToolConsumes("The drawing tool failed on leaving", [&] { return m_tool->HandleLeaveEvent(event); }))
        return;
    QWidget::leaveEvent(event);
}

void WorkspaceView::wheelEvent(QWheelEvent* event)
{
    HandleWheelEvent(event);
}

void WorkspaceView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    // The tool paints after the base class so that its drawing lies over the scene. This happens
    // in hand mode too, where the tool gets no mouse input.
    if (HasToolAndScene())
        ToolConsumes("The drawing tool failed to paint", [&] {
            m_tool->HandlePaintEvent(event, viewport());
            return true;
        });
}

void WorkspaceView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The base class may move the pixels already painted and redraw only the uncovered strip. A
    // full update makes the tool draw its overlay again at the right place.
    viewport()->update();
}

bool WorkspaceView::IsLeftButtonDown() const
{
    // Both sources are needed. The flag follows the events this view handled, including those from
    // SendLeftButton; after such a release it is false although the button is still physically
    // held, and only the application's state shows that.
    return m_leftButtonDown || (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void WorkspaceView::SendLeftButton(QEvent::Type type)
{
    // The mouse handlers get viewport positions, as real events have them: a position of the view
    // itself would be off by the frame, and a pan would start with a jump of that size.
    const QPoint position = viewport()->mapFromGlobal(QCursor::pos());
    // Follows Qt's convention that a release reports the buttons still down, which lets
    // mouseReleaseEvent clear its flag. The handler is called directly, so its work is done when
    // this method returns.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, Qt::LeftButton, buttons, Qt::NoModifier);
    if (type == QEvent::MouseButtonRelease)
        mouseReleaseEvent(&event);
    else
        mousePressEvent(&event);
}

void WorkspaceView::keyPressEvent(QKeyEvent* event)
{
    if (!InHandMode() && !m_coreBusy) {
        if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a key press",
                                                     [&] { return m_tool->HandleKeyPressEvent(event); }))
            return;
        if (event->key() == Qt::Key_Escape && HasToolAndScene())
            ToolConsumes("The drawing tool failed to cancel", [this] {
                m_tool->cancelDrawing();
                return true;
            });
        // Key repeats are skipped because holding the key would otherwise ask for hand mode again
        // and again. If no part of the picture lies outside the view, the key does not start
        // panning.
        if (m_dragPossible && !event->isAutoRepeat() &&
            event->key() == StyleProvider::Option(StyleProvider::HandModeHotkey).toInt()) {
            if (IsLeftButtonDown()) {
                // The order matters when the key is pressed in the middle of a stroke. The tool
                // gets its release first, as it is cut off from the mouse once hand mode is on;
                // the press that follows lets a pan begin from the cursor without lifting the
                // button.
                SendLeftButton(QEvent::MouseButtonRelease);
                if (m_emitter)
                    emit m_emitter->activateDragMode(true);
                SendLeftButton(QEvent::MouseButtonPress);
            } else if (m_emitter) {
                emit m_emitter->activateDragMode(true);
            }
        }
        const int key = QtKeyCode(event);
        if (key == Qt::Key_BracketLeft)
            emit changeBrushSize(false);
        else if (key == Qt::Key_BracketRight)
            emit changeBrushSize(true);
    }
    QGraphicsView::keyPressEvent(event);
    // Special hotkeys come last, for keys that neither the tool nor the scene accepted, and not
    // for repeats.
    if (!event->isAccepted() && !event->isAutoRepeat())
        SpecialHotkeyHelper::HandlePressEvent(event);
}

void WorkspaceView::keyReleaseEvent(QKeyEvent* event)
{
    if (InHandMode()) {
        if (m_dragPossible && !event->isAutoRepeat() &&
            event->key() == StyleProvider::Option(StyleProvider::HandModeHotkey).toInt()) {
            if (m_emitter)
                emit m_emitter->activateDragMode(false);
            // With the button still held when the hotkey is let go, a new press lets the tool
            // start again from the cursor. It comes after the signal because the tool receives no
            // presses while hand mode is on.
            if (IsLeftButtonDown())
                SendLeftButton(QEvent::MouseButtonPress);
        }
    } else if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a key release", [&] {
                   return m_tool->HandleKeyReleaseEvent(event);
               })) {
        return;
    }
    QGraphicsView::keyReleaseEvent(event);
    if (!event->isAccepted() && !event->isAutoRepeat())
        SpecialHotkeyHelper::HandleReleaseEvent(event);
}

void WorkspaceView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_emitter)
        emit m_emitter->viewResized();
    // A fitted view follows its new size, with the tip muted meanwhile. During scaling only the
    // scroll bars are checked, since that resize comes from the zoom itself.
    if (!m_scaling && m_fitMode) {
        const bool tipsEnabled = m_dragTip && m_dragTip->IsEnabled();
        EnableDragTip(false);
        ScaleToFit(true);
        EnableDragTip(tipsEnabled);
    } else {
        CheckDragModeForEnabled(false);
    }
}

// Context menu

void WorkspaceView::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt's event does not live past this handler, so a copy is kept for the delayed call. When
    // panning is possible the menu waits for the timer, and OnContextMenu gives up if hand mode is
    // on by then. A second request during the wait replaces the copy but does not restart the
    // timer.
    m_pendingContextMenu = std::make_unique<QContextMenuEvent>(event->reason(), event->pos(),
                                                               event->globalPos(), event->modifiers());
    if (!m_dragPossible) {
        OnContextMenu();
    } else if (m_contextMenuTimer && !m_contextMenuTimer->isActive()) {
        m_contextMenuTimer->start();
    }
}

void WorkspaceView::OnContextMenu()
{
    if (m_contextMenu.actions().isEmpty() || InHandMode() || !m_pendingContextMenu)
        return;
    // Ends a running stroke before the menu opens, since the menu takes over the mouse and the
    // view may not see the real release.
    if (IsLeftButtonDown())
        SendLeftButton(QEvent::MouseButtonRelease);
    QContextMenuEvent* pending = m_pendingContextMenu.get();
    if (IsDrawingToolAvailable() && ToolConsumes("The drawing tool failed on a context menu",
                                                 [&] { return m_tool->HandleContextMenuEvent(pending); })) {
        // Consuming the event suppresses the view's own menu. If the tool also left it accepted,
        // it is passed on to the base class.
        if (pending->isAccepted())
            QGraphicsView::contextMenuEvent(pending);
        return;
    }
    QRectF background;
    if (auto* workspaceScene = dynamic_cast<WorkspaceScene*>(scene()))
        background = workspaceScene->GetBackgroundRect();
    else if (scene())
        background = scene()->sceneRect();
    const QPointF p = mapToScene(pending->pos());
    QVariant position;
    // The position is stored as a fraction of the background: with a left edge at 100 and a width
    // of 400, a click at 200 gives 0.25. Clicks outside give values below 0 or above 1, and an
    // empty background leaves the variant invalid.
    if (background.width() > 0 && background.height() > 0)
        position = QPointF((p.x() - background.x()) / background.width(),
                           (p.y() - background.y()) / background.height());
    m_contextMenu.setProperty(PropertyConstants::MENU_POSITION, position);
    m_contextMenu.exec(pending->globalPos());
    // exec() returns once the menu is closed, so the position is there for the chosen action and
    // does not linger afterwards.
    m_contextMenu.setProperty(PropertyConstants::MENU_POSITION, QVariant());
}

void WorkspaceView::SetWorkspaceWindow(IWorkspaceWindow* window)
{
    if (window)
        window->EditContextMenuSetup(&m_contextMenu);
}

// Document and focus

void WorkspaceView::UnregisterFromDocument()
{
    // A document that is already gone needs no call. The reset below makes a second call harmless,
    // which matters because both the destructor and a document change come here.
    if (const std::shared_ptr<IWorkspaceController> document = m_listenedDocument.lock())
        document->UnregisterDrawerEventHandler(this);
    m_listenedDocument.reset();
}

bool WorkspaceView::IsShowingOpeningPreview() const
{
    return m_openingPreview && scene() == m_openingPreview;
}

void WorkspaceView::ShowOpeningPreview(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return;
    delete m_openingPreview;
    m_openingPreview = new QGraphicsScene(this);
    // The scene takes the size of the full image while the picture may be smaller, and the item is
    // stretched to match: a 500 by 250 picture for a 4000 by 2000 image is scaled by 8.
    const QRectF whole(0, 0, size.width(), size.height());
    m_openingPreview->setSceneRect(whole);
    QGraphicsPixmapItem* item = m_openingPreview->addPixmap(QPixmap::fromImage(picture));
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setTransform(
        QTransform::fromScale(whole.width() / picture.width(), whole.height() / picture.height()));
    setScene(m_openingPreview);
    // Fitted, never enlarged, as a newly opened document is.
    const double fit =
        std::min({1.0, viewport()->width() / whole.width(), viewport()->height() / whole.height()});
    // Sets the transform directly rather than through ScaleToPercent, so the zoom limits do not
    // apply and no scale change is signalled. For a 4000 by 2000 image in a viewport of 1000 by
    // 800, the factors 1, 0.25 and 0.4 give 0.25.
    setTransform(QTransform::fromScale(fit, fit));
    centerOn(whole.center());
    // The open holds the event loop until the whole picture is read: the early picture is painted now.
    // A window shown a moment ago (the command line's file opens as the main window shows) is not on
    // screen yet, and a paint before that never reaches the screen: its first exposure paints it.
    QWindow* const handle = window()->windowHandle();
    if (handle != nullptr && handle->isVisible() && !handle->isExposed() &&
        WorkspaceViewDetail::WaitUntilWindowExposed(*this,
                                                    WorkspaceViewDetail::OPENING_PREVIEW_EXPOSE_WAIT_MS))
        return;
    // Reached when the window is already exposed, has no visible handle or was not exposed in
    // time. repaint() paints at once, while update() would wait for the event loop.
    viewport()->repaint();
}

void WorkspaceView::HandOverOpeningPreview(const std::shared_ptr<IWorkspaceController>& document)
{
    auto* workspace = document ? dynamic_cast<WorkspaceScene*>(document->GetScene()) : nullptr;
    CanvasItem* canvas = workspace ? workspace->GetCanvasItem() : nullptr;
    if (!canvas || !canvas->GetCurrentFrame())
        return;
    const Conf::FrameInfo& info = *canvas->GetCurrentFrame()->GetFrameInfo();
    // The picture stands in only for a frame of exactly the size it was shown at. The caller has
    // to make sure that the early scene exists.
    if (m_openingPreview->sceneRect().size() != QSizeF(info.width, info.height))
        return;
    for (QGraphicsItem* item : m_openingPreview->items()) {
        if (auto* picture = dynamic_cast<QGraphicsPixmapItem*>(item)) {
            canvas->SetStandIn(picture->pixmap());
            return;
        }
    }
}

void WorkspaceView::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The base class goes first so that GetWorkspaceController below returns the new document.
    IWorkspaceUser::SetWorkspaceController(controller);
    // The document's own scene has replaced the early picture, or no document came of the open. The
    // early picture of the document's own frame stays on screen until the view's copy of it is made.
    if (m_openingPreview) {
        // Has to come before the early scene is deleted, as the picture is taken from its items.
        HandOverOpeningPreview(GetWorkspaceController(false));
        if (scene() == m_openingPreview)
            setScene(nullptr);
        delete m_openingPreview;
    }
    // Works on the remembered document, because the base class already holds the new one.
    UnregisterFromDocument();
    m_dragPossible = false;
    if (m_emitter)
        emit m_emitter->enableDragMode(false);
    m_tool.reset();
    SP<UniversalDrawingTool> tool(new UniversalDrawingTool(m_provider));
    ToolConsumes("The drawing tool failed on a document change", [&] {
        tool->SetWorkspaceController(controller);
        return true;
    });
    // Installed only after it has been given the document, so no event reaches it earlier. If that
    // step throws, the error is logged and the tool is installed all the same.
    m_tool = tool;
    if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false)) {
        document->RegisterDrawerEventHandler(this);
        m_listenedDocument = document;
    }
}

void WorkspaceView::HandleFrameInternal(const DrawerEventFrame&)
{
    // A frame event may come with a different scene size, so the bars are checked again, without
    // asking for the tip.
    CheckDragModeForEnabled(false);
}

void WorkspaceView::SetFocus(bool focus)
{
    if (focus) {
        // Clearing the focus first also covers the view already having it: setFocus would then do
        // nothing, whereas now it brings a fresh focus-in event.
        if (QWidget* current = QApplication::focusWidget())
            current->clearFocus();
        setFocus(Qt::OtherFocusReason);
    } else {
        clearFocus();
    }
}

void WorkspaceView::onUpdateCursor()
{
    if (m_tool)
        ToolConsumes("The drawing tool failed to set its cursor", [this] {
            m_tool->updateCursor();
            return true;
        });
}

void WorkspaceView::OnGuideWidgetActivated(bool active)
{
    // Set before either branch: while active the lock keeps later checks from bringing the bars
    // back, and on deactivation it has to be off for the check below to do anything.
    m_scrollBarLock = active;
    if (active) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        CheckDragModeForEnabled(false);
    }
}

void WorkspaceView::OnGetDrag(DragAndDropBase*& drag)
{
    // Hands out the address of a member, so the receiver must not delete it or keep it beyond the
    // life of the view.
    drag = &m_dragAndDrop;
}

void WorkspaceView::OpenImage(const QPixmap& pixmap)
{
    emit openImage(pixmap);
}

void WorkspaceView::OpenFile(const QString& path)
{
    emit openFile(path);
}

}  // namespace Tirvane
}  // namespace Zelbor
