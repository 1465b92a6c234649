#pragma once

#include <TirvaneUtil/DrawingTools/IRequestCurrentDrawingTool.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>

#include <QPointer>

class QTimer;

namespace Zelbor {
namespace Tirvane {

class BrushWindow;

// A named slider (brush size and the like) that, while its value changes, shows the current drawing
// tool's brush in a floating window 68 pixels left of itself. The tool is asked over the bus
// (REQUEST_CURRENT_DRAWING_TOOL) from the event loop, after every direct receiver of valueChanging has
// run, so the picture already shows the new value. The preview fades 800 ms after the last change, or at
// once when the pointer leaves the slider.
class TIRVANEUTIL_EXPORT IndicativeSliderWidget : public NamedSliderWidget, public IRequestCurrentDrawingTool
{
    Q_OBJECT

public:
    static constexpr int HIDE_INTERVAL_MS = 800;

    explicit IndicativeSliderWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~IndicativeSliderWidget() override;

    void SetDrawingTool(IDrawingTool& tool) override;

    void UpdateSize(int value);
    void TimerReset() const;
    void HideBrushWindow() const;
    void MoveBrushWindow() const;

    // The window showing the brush beside the slider, made at the first call.
    BrushWindow* GetBrushWindow() const;
    QTimer* HideTimer() const;

signals:
    void requestDrawingTool(IRequestCurrentDrawingTool& request);

protected:
    bool event(QEvent* event) override;

private:
    mutable QPointer<BrushWindow> m_brushWindow;
    mutable bool m_brushWindowMade = false;
    QPointer<QTimer> m_hideTimer;
};

}  // namespace Tirvane
}  // namespace Zelbor
