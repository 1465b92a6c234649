/*
 * Lets the user pick one of the detected faces by clicking its frame in the view. The setting
 * supplies the faces and the active index once it signals retouchReady; the tool keeps its own
 * list in the same order, so an index means the same face on both sides. Mouse moves update the
 * hover marks, a release on a hovered face makes it active and reports it to the setting, and
 * painting draws the frames from those marks. The methods test m_settingObject before they call
 * through m_setting.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolFaceEffects.h>
#include <TirvaneRetouch/Settings/IFaceSetting.h>
#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvaneUtil/Utils/Drawing/BorderUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

const QColor ACTIVE_FACE_COLOR(233, 168, 0);
const QColor HOVERED_FACE_COLOR(212, 182, 111);

}  // namespace

// Maps the face's corners from the scene to the viewport on each call, so the frame follows
// zooming and scrolling. Corners that map to (10, 20) and (110, 80) give a rectangle at (10, 20),
// 100 wide and 60 high.
QRect DrawingToolFaceEffects::FaceSettings::Rect() const
{
    const QPoint first = view->mapFromScene(QPoint(rectangle.first.x, rectangle.first.y));
    const QPoint second = view->mapFromScene(QPoint(rectangle.second.x, rectangle.second.y));
    return QRect(first.x(), first.y(), second.x() - first.x(), second.y() - first.y());
}

DrawingToolFaceEffects::DrawingToolFaceEffects(QGraphicsView& view,
                                               const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolEmpty(view, drawer)
{
    // Without tracking, Qt reports moves only while a button is down, and hovering works with no
    // button pressed.
    SetMouseTracking(true);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                             "1OnInitDrawingTool(IRetouchSetting *)", false);
}

DrawingToolFaceEffects::~DrawingToolFaceEffects()
{
    if (m_settingObject)
        m_setting->UserActionChanged(IFaceSetting::PickerClosed);
    m_view.viewport()->update();
}

SP<IDrawingTool> DrawingToolFaceEffects::Create(QGraphicsView& view,
                                                const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolFaceEffects(view, drawer));
}

// Returns the outline pen first and the coloured pen second. The outline is twice as wide, 3
// against 1.5 for a Thickness of 1, so it shows on both sides of the inner line. Active wins over
// hovered when both are set, and unmarked faces are drawn partly transparent.
std::pair<QPen, QPen> DrawingToolFaceEffects::Pens(bool active, bool hovered)
{
    const bool marked = active || hovered;
    QColor outer = BorderUtils::OutlineColor;
    outer.setAlpha(marked ? 255 : 128);
    QPen outerPen(outer, 2 * 1.5 * BorderUtils::Thickness, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen keeps its width whatever the painter's transformation.
    outerPen.setCosmetic(true);
    QColor inner = active ? ACTIVE_FACE_COLOR : hovered ? HOVERED_FACE_COLOR : BorderUtils::Color;
    inner.setAlpha(marked ? 255 : 220);
    QPen innerPen(inner, 1.5 * BorderUtils::Thickness, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    innerPen.setCosmetic(true);
    return {outerPen, innerPen};
}

void DrawingToolFaceEffects::OnInitDrawingTool(IRetouchSetting* retouch)
{
    m_setting = dynamic_cast<IFaceSetting*>(retouch);
    // Set and cleared together with m_setting, so a setting that is no IFaceSetting switches off
    // the calls to it.
    m_settingObject = m_setting ? retouch : nullptr;
    if (!m_setting)
        return;
    // Queued connections run the slots later from the event loop, not in the middle of the code
    // that emits the signal.
    connect(retouch, SIGNAL(retouchReady()), this, SLOT(OnSetupDrawingTool()), Qt::QueuedConnection);
    connect(retouch, SIGNAL(activeFaceChanged(int)), this, SLOT(OnActiveFaceChanged(int)),
            Qt::QueuedConnection);
}

// Rebuilds the face list and settles which face is active. The setting's index is kept if it fits
// the new list; otherwise the face with the longest diagonal is taken. With no faces nothing is
// marked and the setting is not called.
void DrawingToolFaceEffects::OnSetupDrawingTool()
{
    if (!m_settingObject)
        return;
    const std::vector<Proc::Face>& faces = m_setting->GetFaces();
    int active = m_setting->GetActiveFace();
    m_faces.clear();
    for (const Proc::Face& face : faces)
        m_faces.push_back({face.rectangle, false, false, &m_view});
    if (active < 0 || active >= static_cast<int>(m_faces.size())) {
        active = -1;
        double best = 0.0;
        for (size_t i = 0; i < faces.size(); ++i) {
            const double dx = faces[i].rectangle.second.x - faces[i].rectangle.first.x;
            const double dy = faces[i].rectangle.second.y - faces[i].rectangle.first.y;
            const double diagonal = std::sqrt(dx * dx + dy * dy);
            // The strict comparison keeps the earlier face on a tie. Faces of 30 by 40 and 60 by
            // 80 have diagonals of 50 and 100, so the second is chosen.
            if (diagonal > best) {
                best = diagonal;
                active = static_cast<int>(i);
            }
        }
    }
    if (active >= 0) {
        m_faces[static_cast<size_t>(active)].active = true;
        m_setting->SetActiveFace(active);
        Repaint();
    }
}

void DrawingToolFaceEffects::OnActiveFaceChanged(int faceNum)
{
    // Indices the picker does not know are ignored.
    if (faceNum < 0 || faceNum >= static_cast<int>(m_faces.size()))
        return;
    for (FaceSettings& face : m_faces)
        face.active = false;
    m_faces[static_cast<size_t>(faceNum)].active = true;
    // Shows the frames even if the pointer is not over the image, so that the change can be seen.
    m_showRects = true;
    Repaint();
}

bool DrawingToolFaceEffects::InsideImage(const QPoint& viewPosition) const
{
    return m_view.sceneRect().contains(m_view.mapToScene(viewPosition));
}

void DrawingToolFaceEffects::UpdateHovered(const QPoint& viewPosition)
{
    bool found = false;
    for (FaceSettings& face : m_faces) {
        // Where frames overlap, only the first face in the list is marked, so at most one is
        // hovered.
        face.hovered = !found && face.Rect().contains(viewPosition);
        found = found || face.hovered;
    }
    m_view.viewport()->update();
}

void DrawingToolFaceEffects::Repaint()
{
    m_view.viewport()->update();
}

bool DrawingToolFaceEffects::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !InsideImage(event->pos()))
        return false;
    // Release accepts only a face already marked as hovered, so the mark is refreshed here for a
    // press that no move came before.
    UpdateHovered(event->pos());
    return true;
}

bool DrawingToolFaceEffects::HandleMouseMoveEvent(QMouseEvent* event)
{
    // During a press the hover marks stay as they were, which lets the release tell whether it
    // ended on the face where it began.
    if (event->buttons() != Qt::NoButton)
        return false;
    m_showRects = InsideImage(event->pos());
    if (m_settingObject)
        m_setting->UserActionChanged(m_showRects ? IFaceSetting::PointerInside
                                                 : IFaceSetting::PointerOutside);
    UpdateHovered(event->pos());
    return true;
}

// Completes a click. The face must still carry the hover mark from the press and also contain the
// release point, so pressing on one face and releasing on another selects nothing. A click on the
// active face changes nothing either. Inside the image the release counts as handled even when
// there are no faces.
bool DrawingToolFaceEffects::HandleMouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !InsideImage(event->pos()))
        return false;
    if (m_faces.empty())
        return true;
    int active = -1;
    int clicked = -1;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].active)
            active = static_cast<int>(i);
        if (m_faces[i].hovered && m_faces[i].Rect().contains(event->pos()))
            clicked = static_cast<int>(i);
    }
    if (clicked >= 0 && clicked != active) {
        if (active >= 0)
            m_faces[static_cast<size_t>(active)].active = false;
        m_faces[static_cast<size_t>(clicked)].active = true;
        if (m_settingObject)
            m_setting->SetActiveFace(clicked);
        Repaint();
    }
    return true;
}

bool DrawingToolFaceEffects::HandleLeaveEvent(QEvent* event)
{
    DrawingToolEmpty::HandleLeaveEvent(event);
    m_showRects = false;
    if (m_settingObject)
        m_setting->UserActionChanged(IFaceSetting::PointerOutside);
    Repaint();
    return false;
}

void DrawingToolFaceEffects::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    // A single face leaves nothing to choose, so frames appear from two faces on.
    if (!m_showRects || m_faces.size() < 2 || !device)
        return;
    QPainter painter(device);
    for (const FaceSettings& face : m_faces) {
        const std::pair<QPen, QPen> pens = Pens(face.active, face.hovered);
        const QRect rect = face.Rect();
        // The wide outline goes first; drawn second, it would cover the coloured line.
        painter.setPen(pens.first);
        painter.drawRect(rect);
        painter.setPen(pens.second);
        painter.drawRect(rect);
    }
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
