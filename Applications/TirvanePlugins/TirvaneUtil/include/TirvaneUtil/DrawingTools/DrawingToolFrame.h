#pragma once

#include <TirvaneUtil/DrawingTools/DrawingTool.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QColor>
#include <QCursor>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace Zelbor {
namespace Tirvane {

// A rectangular frame over the image: drawn by dragging over the image, moved by dragging inside it,
// resized by its corners and edges (optionally keeping its aspect ratio), nudged by the arrow keys, and
// painted with its outside shaded, a dashed border and corner marks. The frame stays inside the image.
// The frame lives in scene coordinates (image pixels); hit tests and painting work in viewport
// coordinates. Subclasses hear of every change through OnAreaChangedInternal.
class TIRVANEUTIL_EXPORT DrawingToolFrame : public DrawingTool
{
    Q_OBJECT

public:
    enum AreaPlace : int
    {
        AreaOutside = -2,
        AreaInside = -1,
        AreaTopLeft = 0,
        AreaTop = 1,
        AreaTopRight = 2,
        AreaRight = 3,
        AreaBottomRight = 4,
        AreaBottom = 5,
        AreaBottomLeft = 6,
        AreaLeft = 7,
    };

    enum State : int
    {
        StateIdle = 0,
        StateCreate = 1,
        StateResize = 2,
        StateMove = 3,
    };

    // The picture shown while the frame is moved.
    static const QString MOVE_CURSOR;

    DrawingToolFrame(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolFrame() override;

    void cancelDrawing() override;
    bool HandleKeyPressEvent(QKeyEvent* event) override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    bool HandleMouseDoubleClickEvent(QMouseEvent* event) override;
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void updateCursor() override;

    // A new frame starts being drawn.
    virtual void OnFramePaintStartedInternal();
    // The frame changed; area is the frame area.
    virtual void OnAreaChangedInternal(const QRect& area);
    // Called when the drawing is abandoned.
    virtual void Cleanup();

    // Places the frame without clamping it to the image.
    void SetFrameArea(const QRectF& area);
    // The frame as its subclasses see it: as wide and high as the distances between its corners, at
    // least 1.
    QRect GetFrameArea() const;
    QRectF GetFrameAreaF() const;
    QRectF GetImageRect() const;
    void SetSecondPoint(const QPointF& point);
    void SetState(State state);
    State GetState() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    // The frame's corners in scene coordinates as drawn: the first where the drag began (until a release
    // puts them in order).
    QPointF GetFirstPoint() const;
    QPointF GetSecondPoint() const;
    void SetFrameCursor(const QCursor& cursor);
    // Keeps the current aspect ratio from now on (or stops keeping it).
    void UpdateKeepRatio(bool keep);
    bool IsKeepRatio() const;
    // The width-to-height ratio the frame keeps while keep-ratio is on.
    float GetKeepRatioValue() const;
    void SetKeepRatioValue(float ratio);

    AreaPlace AreaForMousePosition(const QPoint& position) const;
    QPoint CornerPointForPlace(AreaPlace place) const;

    // Moves a frame that was pushed outside the image back in.
    void CorrectMove(const QRectF& area);
    // Moves the edges of the pressed handle by the delta; a dragged edge stops at the image border.
    void DoResize(const QPointF& delta, bool fromMouse);
    // Resizes the frame to a rectangle typed into a panel.
    void ChangeAreaInternal(const QRect& area);
    // Turns the frame by 90 degrees about its centre.
    void RotateFrameInternal();

protected:
    void SetCursorForMousePosition(const QPoint& position);
    // Fills the view outside the frame.
    void SetShadeColor(const QColor& color);

private:
    QSize ImageSize() const;
    void UpdateFrameRect();
    void Changed();
    void Repaint();
    void StartFrame(const QPointF& scenePoint);

    float m_keepRatioValue = 1.0f;
    bool m_keepRatio = false;
    QColor m_shadeColor = Qt::transparent;
    bool m_visible = true;
    State m_state = StateIdle;
    QPointF m_firstPoint;
    QPointF m_secondPoint;
    QCursor m_frameCursor;
    QRect m_frameRect;
    QPointF m_pressPoint;
    AreaPlace m_pressedArea = AreaOutside;
};

}  // namespace Tirvane
}  // namespace Zelbor
