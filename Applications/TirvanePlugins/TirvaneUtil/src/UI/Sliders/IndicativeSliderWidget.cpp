/*
 * Shows the current tool's cursor picture beside the slider while its value changes. A change
 * emits requestDrawingTool with this object as the argument, and the answer comes back through
 * SetDrawingTool, which places and shows the brush window and starts the hide timer. The window
 * goes away when the timer fires or the pointer leaves.
 */
#include <TirvaneUtil/UI/Sliders/IndicativeSliderWidget.h>

#include <TirvaneUtil/UI/Controls/BrushWindow.h>

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QEvent>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {

IndicativeSliderWidget::IndicativeSliderWidget(QWidget* parent, Qt::WindowFlags flags)
    : NamedSliderWidget(parent, flags)
{
    m_hideTimer = new QTimer(this);
    m_hideTimer->setInterval(HIDE_INTERVAL_MS);
    // Queued, so the request goes out only after the directly connected handlers of the same
    // change have run.
    connect(this, &AbstractSliderWidget::valueChanging, this, &IndicativeSliderWidget::UpdateSize,
            Qt::QueuedConnection);
    connect(this, &AbstractSliderWidget::valueChangeFinished, this, &IndicativeSliderWidget::TimerReset);
    connect(m_hideTimer, &QTimer::timeout, this, &IndicativeSliderWidget::HideBrushWindow);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::REQUEST_CURRENT_DRAWING_TOOL,
                                            this, "2requestDrawingTool(IRequestCurrentDrawingTool&)", false);
}

IndicativeSliderWidget::~IndicativeSliderWidget() = default;

void IndicativeSliderWidget::UpdateSize(int)
{
    emit requestDrawingTool(*this);
}

void IndicativeSliderWidget::SetDrawingTool(IDrawingTool& tool)
{
    // The window must be fetched first, since MoveBrushWindow does nothing until it exists.
    BrushWindow* window = GetBrushWindow();
    MoveBrushWindow();
    const QPixmap picture = tool.GetCursorImage(1.0, static_cast<IDrawingTool::CursorType>(-1));
    if (window)
        window->show(picture);
    TimerReset();
}

void IndicativeSliderWidget::MoveBrushWindow() const
{
    if (!m_brushWindow)
        return;
    const QPoint global = mapToGlobal(QPoint(0, 0));
    const QPoint centre((m_brushWindow->width() - 1) / 2, (m_brushWindow->height() - 1) / 2);
    // Puts the window's centre 68 pixels left of this widget's left edge, level with its middle.
    // For a 101 by 101 window and a widget 40 high at (500, 300), centre is (50, 50) and the
    // window moves to (382, 270).
    m_brushWindow->move(global.x() - centre.x() - 68, global.y() + height() / 2 - centre.y());
}

void IndicativeSliderWidget::TimerReset() const
{
    if (!m_hideTimer)
        return;
    m_hideTimer->stop();
    m_hideTimer->start();
}

void IndicativeSliderWidget::HideBrushWindow() const
{
    // The timer repeats by default, so it has to be stopped here or it would go on firing.
    if (m_hideTimer)
        m_hideTimer->stop();
    if (m_brushWindow && m_brushWindow->isVisible())
        m_brushWindow->hide();
}

BrushWindow* IndicativeSliderWidget::GetBrushWindow() const
{
    // Made when first shown or asked for: a panel shows many sliders and none of their brushes at first.
    if (!m_brushWindowMade) {
        // The flag, not the pointer, decides, so at most one window is made for this object. The
        // parent passed in, which needs the const_cast, deletes it.
        m_brushWindowMade = true;
        m_brushWindow = new BrushWindow(const_cast<IndicativeSliderWidget*>(this));
    }
    return m_brushWindow;
}

QTimer* IndicativeSliderWidget::HideTimer() const
{
    return m_hideTimer;
}

bool IndicativeSliderWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        HideBrushWindow();
    return QFrame::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
