#pragma once

#include <TirvaneUtil/UI/Pipette/PipetteWidget.h>

#include <QColor>
#include <QGraphicsView>
#include <QList>
#include <QRect>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// How a screen pick reads the desktop: the screens' geometries, the screen under a point (-1 for none),
// one pixel and an area of a screen, and the screen-capture permission (accessMissing true: ask first).
struct TIRVANEUTIL_EXPORT PipetteScreenAccess
{
    std::function<QList<QRect>()> screens;
    std::function<int(const QPoint&)> screenAt;
    std::function<QColor(int, const QPoint&)> colorFromPixel;
    std::function<QPixmap(int, const QPoint&, int, int)> pixmapFromArea;
    std::function<bool()> accessMissing;
    std::function<void()> requestAccess;
    // Called as a pick starts, before its views show (may be empty): the desktop's access keeps a picture
    // of the screens then and reads the pick from it, as the views may hide what lies beneath them.
    std::function<void()> capture;
    // The screen as the capture saw it, laid under the pick's views so that the screen shows through them
    // where the window system cannot make them transparent; null (or empty): nothing is laid under.
    std::function<QPixmap(int)> picture;

    // The desktop's own screens, grabs and permission.
    static PipetteScreenAccess Desktop();
};

class ScreenView;

// The checkable eyedropper button. Checking it covers every screen with a transparent view that shows the
// pipette cursor and a pipette panel following the pointer with the colour under it; a left click accepts
// the colour (colorPicked, opaque) and unchecks the button, Escape, a focus loss after a key or a modal
// window opening cancels.
// Without the screen-capture permission the button unchecks itself and asks for it.
class TIRVANEUTIL_EXPORT PipetteButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PipetteButton(QWidget* parent = nullptr);
    ~PipetteButton() override;

    // Chooses the panel of the screen views and starts reacting to the check state; call once.
    void Initialize(PipetteWidgetInitializer&& initializer);
    // Closes a running pick: nothing is emitted and the check state stays.
    void Discard();

    // Replaces the desktop access (tests read a screen of their own).
    void SetScreenAccess(PipetteScreenAccess access);
    // The views of a running pick, in the order they were shown; empty while idle.
    std::vector<ScreenView*> ScreenViews() const;
    QGraphicsScene* Scene() const;
    PipetteWidget* Panel() const;

signals:
    void colorPicked(const QColor& color);

public slots:
    void OnFinish(bool isAccepted);
    void InitView();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Impl;
    void ClosePick();
    std::unique_ptr<Impl> m_impl;
};

// A frameless, translucent, always-on-top view over one screen's part of the pick's scene. It moves the
// pipette panel beside the pointer, samples the colour under it and reports the end of the pick.
class TIRVANEUTIL_EXPORT ScreenView : public QGraphicsView
{
    Q_OBJECT

public:
    ScreenView(QGraphicsScene* scene, const QRect& screenGeometry, const PipetteScreenAccess& access);
    ~ScreenView() override;

    void SetPipetteWidget(PipetteWidget* widget);
    void SetEnabledFocusEvents(bool enabled);
    // Places the panel next to the pointer (global point): right of the cursor image, to the left near
    // the right edge, ending at the pointer near the bottom edge, never above the top edge.
    void MoveItem(const QPoint& point);
    // Samples the colour and the area around the global point and reports the colour.
    void Process(const QPoint& point);

signals:
    void finish(bool isAccepted);
    void updateColor(const QColor& color);

protected:
    // A modal window opened meanwhile (a question of the window's) ends the pick unaccepted: the views
    // stay above every window and would hide it, while the question takes the input from them.
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
