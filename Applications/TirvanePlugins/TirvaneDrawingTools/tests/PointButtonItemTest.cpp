// The outline's point buttons: their looks, mouse reports to the callback, the hand mode, and their
// placement on a scene point at constant screen size.
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ICallBackHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>

#include <QTest>
#include <QToolButton>

#include <cctype>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;

// Reports from the button land in one list in the order they arrive and the button pointer is
// ignored, so a test can compare a whole gesture with one expected sequence. deltas grows only
// together with "move", so its n-th entry belongs to the n-th move.
struct RecordingCallback : ICallBackHelper
{
    void mouseMoveEvent(const QPointF& delta, PointButtonItem*) override
    {
        calls.push_back("move"), deltas.push_back(delta);
    }
    void mousePressEvent(PointButtonItem*) override { calls.push_back("press"); }
    void mouseReleaseEvent(PointButtonItem*) override { calls.push_back("release"); }
    void handleContextMenu(const QPointF&, PointButtonItem*) override { calls.push_back("menu"); }

    std::vector<std::string> calls;
    std::vector<QPointF> deltas;
};

TEST(PointButtonItemTest, StyleStatesNameSubStyles)
{
    RecordingCallback callback;
    PointButtonItem button(&callback);
    EXPECT_EQ(button.widget()->objectName(), "PointButtonItem");
    EXPECT_EQ(button.zValue(), std::numeric_limits<double>::max());
    // The index is the style state: NORMAL is 0 and SELECTED is 2, so 3 is the first state past
    // the end.
    const char* names[] = {"NORMAL", "CUSTOM", "SELECTED"};
    for (int state = 0; state < 3; ++state) {
        button.SetStyleState(state);
        EXPECT_EQ(button.widget()->property("SubStyle").toString(), names[state]);
    }
    try {
        button.SetStyleState(3);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        // The message, then the call stack attached to it.
        const std::string what = error.what();
        EXPECT_EQ(what.substr(0, 19), "Invalid StyleState3");
        // The 19 compared characters end with the state's digit, so a message naming 30 would pass
        // the comparison above; the next character must therefore not be a digit. The size is
        // tested first because a message of exactly 19 characters has no character at index 19.
        EXPECT_TRUE(what.size() == 19 || !std::isdigit(static_cast<unsigned char>(what[19])));
    }
}

TEST(PointButtonItemTest, ReportsPressDragAndReleaseOutsideHandMode)
{
    for (const bool handMode : {false, true}) {
        ViewStage stage;
        if (handMode)
            stage.view.setDragMode(QGraphicsView::ScrollHandDrag);
        stage.view.show();
        RecordingCallback callback;
        auto* button = new PointButtonItem(&callback);
        stage.scene.addItem(button);
        Helper::FixPositionBtn(QPointF(50, 50), button);
        EXPECT_EQ(button->cursor().shape(), handMode ? Qt::OpenHandCursor : Qt::ArrowCursor);

        QTest::mousePress(stage.view.viewport(), Qt::LeftButton, {}, stage.At(QPointF(50, 50)));
        // A move has no button that caused it, only the left one still held, which is how Qt
        // describes a drag. sendEvent delivers it before returning, so the release below comes
        // after it.
        QMouseEvent move(QEvent::MouseMove, stage.At(QPointF(53, 51)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(stage.view.viewport(), &move);
        QTest::mouseRelease(stage.view.viewport(), Qt::LeftButton, {}, stage.At(QPointF(53, 51)));
        if (handMode) {
            EXPECT_TRUE(callback.calls.empty());
        } else {
            EXPECT_EQ(callback.calls, (std::vector<std::string>{"press", "move", "release"}));
            // Asserted, not just expected, because the next line reads deltas[0]. The drag from
            // (50, 50) to (53, 51) gives (3, 1).
            ASSERT_EQ(callback.deltas.size(), 1u);
            EXPECT_EQ(callback.deltas[0], QPointF(3, 1));
            EXPECT_FALSE(button->IsDragging());
        }
    }
}

TEST(PointButtonItemTest, FixPositionBtnKeepsScreenSizeAndCorrectsOnlyWhenZoomedIn)
{
    struct Case
    {
        double scale;
        QPointF point;
        // Expected shift in scene units, 1 on an axis only when the scale is above 1 and the point
        // lies past the scene's centre on that axis. At 2.0, (150, 20) is right of 100 but above
        // 75, hence (1, 0).
        QPointF correction;
    };
    // The scene is 200 x 150, its centre (100, 75).
    const Case cases[] = {
        {1.0, {150, 100}, {0, 0}}, {1.0, {20, 20}, {0, 0}},  {2.0, {20, 20}, {0, 0}},
        {2.0, {150, 20}, {1, 0}},  {2.0, {20, 100}, {0, 1}}, {2.0, {150, 100}, {1, 1}},
    };
    for (const Case& c : cases) {
        ViewStage stage(QRectF(0, 0, 200, 150), c.scale);
        // No mouse event is sent in this test, so the button gets no callback.
        auto* button = new PointButtonItem(nullptr);
        stage.scene.addItem(button);
        Helper::FixPositionBtn(c.point, button);
        const QSizeF size = button->widget()->size();
        const QPointF origin(size.width() / 2, size.height() / 2);
        EXPECT_EQ(button->transformOriginPoint(), origin);
        EXPECT_DOUBLE_EQ(button->scale(), 1.0 / c.scale);
        // Scaling about its own centre leaves that centre in place, so the position is the point
        // less half the widget's size. A 10 x 10 widget for (150, 20) at 2.0 would stand at (145,
        // 15) + (1, 0) = (146, 15).
        EXPECT_EQ(button->pos(), c.point - origin + c.correction) << c.scale << " " << c.point.x();
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
