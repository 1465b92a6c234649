/*
 * Tests the sliders of the tool panels: the mapping of real values onto integer positions, the
 * caption inside the compact slider, and the brush picture shown beside an indicative slider. In
 * the brush tests a slider change first reaches the direct receivers; from the event loop a
 * request then goes over the bus, and a receiver answers it with a drawing tool whose cursor
 * picture fills the brush window. A timer and a fade take the picture away again. One shared log
 * records the order of these calls. The moc include at the end is needed because a class with
 * Q_OBJECT is defined in this source file.
 */
#include <TirvaneUtil/UI/Controls/BrushWindow.h>
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/IndicativeSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>
#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTimer>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// On 0 to 4 for 0.0 to 1.0, the value 0.125 lies at 0.5 and goes to position 1, which reads back
// as 0.25. On -4 to 4 for -1.0 to 1.0, -0.375 lies at -1.5 and goes to -2, not -1. Values far
// outside, such as 1e300, end at the nearest limit.
TEST(LinearConversionSliderTest, MapsValuesOntoPositionsRoundingHalvesAwayFromZero)
{
    struct Case
    {
        int integerMinimum;
        double minimum;
        int integerMaximum;
        double maximum;
        double value;
        int position;
        double readBack;
    };
    const Case cases[] = {
        {0, 0.0, 4, 1.0, 0.125, 1, 0.25},  {0, 0.0, 4, 1.0, 0.375, 2, 0.5},
        {0, 0.0, 4, 1.0, 0.5, 2, 0.5},     {-4, -1.0, 4, 1.0, -0.375, -2, -0.5},
        {-4, -1.0, 4, 1.0, 0.375, 2, 0.5}, {10, 2.0, 20, 4.0, 3.0, 15, 3.0},
        {0, 0.0, 4, 1.0, 1e300, 4, 1.0},   {0, 0.0, 4, 1.0, -1e300, 0, 0.0},
    };
    for (const Case& c : cases) {
        LinearConversionSlider slider;
        slider.Initialize(c.integerMinimum, c.minimum, c.integerMaximum, c.maximum, c.integerMinimum);
        // The spy is attached after Initialize, so only the SetValue below could be counted.
        QSignalSpy changing(&slider, &AbstractSliderWidget::valueChanging);
        slider.SetValue(c.value);
        // The qualified call reads the integer position of the base class; the slider's own
        // GetValue gives the converted real value.
        EXPECT_EQ(slider.AbstractSliderWidget::GetValue(), c.position) << c.value;
        EXPECT_DOUBLE_EQ(slider.GetValue(), c.readBack) << c.value;
        EXPECT_EQ(changing.count(), 0) << "setting a value notifies nobody";
    }
}

// Before Initialize a position reads as the same number, 37 as 37.0. Afterwards Reset goes to the
// last argument of Initialize, which is a position and not a real value: 7, not 0.7.
TEST(LinearConversionSliderTest, ResetsToItsPositionAndDefaultsToTheIdentity)
{
    LinearConversionSlider slider;
    slider.AbstractSliderWidget::SetValue(37);
    EXPECT_DOUBLE_EQ(slider.GetValue(), 37.0);
    slider.Initialize(0, 0.0, 4, 1.0, 0);
    EXPECT_EQ(slider.Slider()->maximum(), 4);
    // 0.75 is position 3 of 4, so the reset to 0 has something to move.
    slider.SetValue(0.75);
    slider.Reset();
    EXPECT_EQ(slider.AbstractSliderWidget::GetValue(), 0);
    slider.Initialize(0, 0.0, 10, 1.0, 7);
    slider.Reset();
    EXPECT_EQ(slider.AbstractSliderWidget::GetValue(), 7);
}

// Watches the caption through the filter the compact slider installs.
class CaptionWatchingSlider : public CompactSliderWidget
{
public:
    using CompactSliderWidget::CompactSliderWidget;
    std::vector<QEvent::Type> captionEvents;

protected:
    // Notes the event type and then hands the event to the base filter, whose result is returned,
    // so watching does not change how the slider behaves. Events of other watched objects are not
    // noted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Label())
            captionEvents.push_back(event->type());
        return CompactSliderWidget::eventFilter(watched, event);
    }
};

TEST(CompactSliderWidgetTest, CarriesItsCaptionInsideTheGrooveAndAHoverState)
{
    CaptionWatchingSlider slider;
    // The chain is caption, content frame, slider: the frame is a child of the inner slider
    // itself, which puts the caption inside the groove.
    QWidget* content = slider.Label()->parentWidget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->objectName(), QStringLiteral("contentFrame"));
    EXPECT_EQ(content->parentWidget(), slider.Slider());
    EXPECT_TRUE(
        slider.SpinBox()->property(InfoTipWidgetOnceShow::IGNORE_FOCUS_CHANGED_PROPERTY.c_str()).toBool());

    // An unset property would read as an empty string, so the "false" expected after Leave shows
    // that the state was written and not just missing.
    const auto hover = [](QWidget* widget) {
        return widget->property(PropertyConstants::HOVERED).toString();
    };
    Testing::SendPlain(&slider, QEvent::Enter);
    EXPECT_EQ(hover(slider.Label()), QStringLiteral("true"));
    EXPECT_EQ(hover(slider.SpinBox()), QStringLiteral("true"));
    Testing::SendPlain(&slider, QEvent::Leave);
    EXPECT_EQ(hover(slider.Label()), QStringLiteral("false"));
    EXPECT_EQ(hover(slider.SpinBox()), QStringLiteral("false"));

    // The caption's frame covers the whole slider, whatever its size.
    slider.resize(300, 40);
    slider.show();
    slider.Slider()->setFixedHeight(30);
    // Lets the pending layout and resize events run before the geometries are compared.
    QCoreApplication::processEvents();
    // A child's geometry is relative to its parent, so covering the slider means being equal to
    // its rect, which starts at (0, 0).
    EXPECT_EQ(content->geometry(), slider.Slider()->rect());

    Testing::SendMouse(slider.Label(), QEvent::MouseButtonPress, QPoint(1, 1));
    // The caption also receives other events, for example when it is shown, so the press is
    // searched for and not compared with a whole list.
    EXPECT_NE(std::find(slider.captionEvents.begin(), slider.captionEvents.end(), QEvent::MouseButtonPress),
              slider.captionEvents.end());
}

// A drawing tool that only draws its cursor picture and tells which arguments it was asked with.
class CursorPictureTool : public IDrawingTool
{
public:
    // The input handlers do nothing and report the event as not handled; the brush tests need only
    // GetCursorImage.
    void setActive(bool) override {}
    void cancelDrawing() override {}
    bool HandleLeaveEvent(QEvent*) override { return false; }
    bool HandleKeyPressEvent(QKeyEvent*) override { return false; }
    bool HandleKeyReleaseEvent(QKeyEvent*) override { return false; }
    bool HandleContextMenuEvent(QContextMenuEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent*) override { return false; }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return false; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override {}
    void HandleResetWorkspaceController() override {}
    void updateCursor() override {}
    // Notes the scale and type asked for, in a mutable list because the method is const. The 16 by
    // 16 size is what the test later finds in the brush window.
    QPixmap GetCursorImage(double scale, CursorType type) const override
    {
        asked.push_back({scale, static_cast<int>(type)});
        QPixmap picture(16, 16);
        picture.fill(QColor(200, 10, 10));
        return picture;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    mutable std::vector<std::pair<double, int>> asked;

private:
    RefCountImpl m_refCount;
};

// Answers the current-drawing-tool requests of the bus, as the view's drawing tool does, and notes when.
class ToolAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit ToolAnswerer(std::vector<std::string>& order) : m_order(order)
    {
        // The leading 1 is what Qt's SLOT macro puts before a slot's signature. The text is
        // matched at run time, so renaming the slot or its parameter type means changing it here
        // too.
        Util::ObjectsConnector::registerReceiver(
            TirvaneInt::IObjectsConnectorID::REQUEST_CURRENT_DRAWING_TOOL, this,
            "1OnRequest(IRequestCurrentDrawingTool&)");
    }

    CursorPictureTool tool;

public slots:
    void OnRequest(IRequestCurrentDrawingTool& request)
    {
        m_order.push_back("request");
        request.SetDrawingTool(tool);
    }

private:
    // Refers to the fixture's log, which must outlive this object.
    std::vector<std::string>& m_order;
};

class IndicativeSliderWidgetTest : public ::testing::Test
{
protected:
    IndicativeSliderWidgetTest()
    {
        // The slider at (500, 300) on the screen, 30 pixels high.
        m_window.setGeometry(400, 250, 400, 200);
        // The window is the parent and deletes the slider, so the plain pointer owns nothing.
        m_slider = new IndicativeSliderWidget(&m_window);
        m_slider->setGeometry(100, 50, 200, 30);
        m_window.show();
        // Connected after the slider's constructor has made its own connections. Direct receivers
        // run in the order of connection, so a request sent straight from one of those would be
        // logged before "direct".
        QObject::connect(m_slider, &AbstractSliderWidget::valueChanging,
                         [this](int) { m_order.push_back("direct"); });
    }

    bool Fading() const
    {
        return m_slider->GetBrushWindow()->FadeAnimation()->state() == QAbstractAnimation::Running;
    }

    // Emits the timer's signal by name, which spares the test the 800 ms wait. This does not stop
    // the timer itself, so the check that it is inactive afterwards tests the slider's own
    // handler.
    void FireHideTimer()
    {
        QMetaObject::invokeMethod(m_slider->HideTimer(), "timeout", Qt::DirectConnection);
    }

    // Declared before the window and so destroyed after it, which keeps the log valid for as long
    // as the slider can emit into it.
    std::vector<std::string> m_order;
    QWidget m_window;
    IndicativeSliderWidget* m_slider = nullptr;
};

TEST_F(IndicativeSliderWidgetTest, ShowsTheBrushAfterTheDirectReceiversAndHidesItLater)
{
    ToolAnswerer answerer(m_order);
    BrushWindow* window = m_slider->GetBrushWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_slider->HideTimer()->interval(), 800);

    // Changing the inner slider logs "direct" at once; "request" follows only when the event loop
    // runs.
    m_slider->Slider()->setValue(40);
    EXPECT_EQ(m_order, std::vector<std::string>{"direct"}) << "asked from the event loop only";
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_order, (std::vector<std::string>{"direct", "request"}));
    ASSERT_EQ(answerer.tool.asked.size(), 1U);
    EXPECT_EQ(answerer.tool.asked.front(), std::make_pair(1.0, -1));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(373, 256));
    EXPECT_EQ(window->Label()->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
    EXPECT_TRUE(m_slider->HideTimer()->isActive());

    // Every change and the end of a change restart the timer.
    m_slider->HideTimer()->stop();
    // The value must differ from 40, as a QSlider reports no change when set to the value it has.
    // The timer was stopped first, so finding it active proves a restart.
    m_slider->Slider()->setValue(41);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_slider->HideTimer()->isActive());
    m_slider->HideTimer()->stop();
    emit m_slider->valueChangeFinished();
    // Checked without running the event loop: the end of a change restarts the timer directly.
    EXPECT_TRUE(m_slider->HideTimer()->isActive());

    FireHideTimer();
    EXPECT_FALSE(m_slider->HideTimer()->isActive());
    EXPECT_TRUE(Fading());

    // A change during the fade brings the brush back; leaving hides it at once.
    m_slider->Slider()->setValue(42);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Fading());
    // Leaving starts the fade without waiting for the timer, and the timer is stopped so that it
    // does not fire later.
    Testing::SendPlain(m_slider, QEvent::Leave);
    EXPECT_TRUE(Fading());
    EXPECT_FALSE(m_slider->HideTimer()->isActive());
}

// With no receiver on the bus the request goes unanswered, so the log holds only "direct", the
// window stays hidden and the hide timer is not started.
TEST_F(IndicativeSliderWidgetTest, WithoutAToolProviderNothingShows)
{
    m_slider->Slider()->setValue(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_order, std::vector<std::string>{"direct"});
    EXPECT_FALSE(m_slider->GetBrushWindow()->isVisible());
    EXPECT_FALSE(m_slider->HideTimer()->isActive());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "ToolPanelSlidersTest.moc"
