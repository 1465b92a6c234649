// The clone stamp on a real document: the source chosen with Alt and a left click, the offset fixed by the
// next plain click (whole pixels), the clone painter the document gets, the source marker, the refusal
// of a painting click without a source, and the guide's radius; and the cursors of the selection tools.
#include "ObjectRemoveTestSupport.h"

#include <TirvaneObjectRemove/DrawingTool/DrawingToolBrush.h>
#include <TirvaneObjectRemove/DrawingTool/DrawingToolClone.h>
#include <TirvaneObjectRemove/DrawingTool/DrawingToolErase.h>
#include <TirvaneObjectRemove/DrawingTool/DrawingToolWand.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/QuestionAnswer.h>

#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {
namespace {

class DrawingToolCloneTest : public ObjectRemoveTest
{
protected:
    void SetUp() override
    {
        Open(SquarePhoto(640, 480, QRect(300, 200, 10, 10)));
        Find<QToolButton>("cloneButton")->click();
        ASSERT_EQ(m_document->registry->GetActiveMode(), PaintTools::CLONE);
    }
    DrawingToolClone& Clone() const { return dynamic_cast<DrawingToolClone&>(*Tool()); }
    // A left press (and release) at a scene point.
    void Click(const QPointF& scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ClickAt(m_document->view->mapFromScene(scene), modifiers);
    }
    // A left press (and release) at a viewport point.
    void ClickAt(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const SP<IDrawingTool> tool = Tool();
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        tool->HandleMousePressEvent(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        tool->HandleMouseReleaseEvent(&release);
        QCoreApplication::processEvents();
    }
};

TEST_F(DrawingToolCloneTest, AltClickThenAPlainClickFixesTheOffsetAndTheDocumentClonesFromIt)
{
    const QPointF source = m_document->view->mapToScene(m_document->view->mapFromScene(QPointF(200, 200)));
    Click(source, Qt::AltModifier);
    EXPECT_TRUE(Clone().HasSourcePoint());
    EXPECT_FALSE(Clone().IsConfigured());
    const unsigned steps = Steps();
    const QPointF destination = source + QPointF(30, 0);
    Click(destination);
    EXPECT_TRUE(Clone().IsConfigured());
    EXPECT_FALSE(Clone().HasSourcePoint());
    EXPECT_EQ(Clone().SourceOffset(), QPoint(30, 0));
    const SP<DovizIded::ISettingsPainter> held = m_document->Drawer()->GetSettingsPainter();
    const auto* painter = dynamic_cast<const DovizIded::SettingsPainterClone*>(held.get());
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->GetSourceOffsetX(), 30);
    EXPECT_EQ(painter->GetSourceOffsetY(), 0);
    EXPECT_EQ(painter->GetIntensity(), 100);
    EXPECT_EQ(painter->GetStatisticSettings().GetName(),
              DovizIded::IStatisticsEventHandler::NAME_OBJECT_RM_TOOL_APPLIED);
    // The click painted: one step.
    EXPECT_EQ(Steps(), steps + 1);

    // While a stroke goes on, the marker lies on the source, 30 scene pixels left of the pointer.
    const SP<IDrawingTool> tool = Tool();
    const QPointF next = destination + QPointF(0, 40);
    QMouseEvent press(QEvent::MouseButtonPress, m_document->view->mapFromScene(next), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    tool->HandleMousePressEvent(&press);
    const QLabel& label = Clone().SourceLabel();
    EXPECT_TRUE(label.isVisible());
    const QPoint expected =
        m_document->view->viewport()->mapToGlobal(m_document->view->mapFromScene(next - QPointF(30, 0)));
    const QPoint hotSpot = label.pos() + QPoint(qRound(label.width() / 2.0), qRound(label.height() / 2.0));
    EXPECT_LE((hotSpot - expected).manhattanLength(), 1);
    // A source outside the viewport hides the marker.
    Clone().PositionSourceLabel(QPointF(-5000, -5000));
    EXPECT_FALSE(label.isVisible());
    QMouseEvent release(QEvent::MouseButtonRelease, m_document->view->mapFromScene(next), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    tool->HandleMouseReleaseEvent(&release);
    EXPECT_FALSE(label.isVisible());
}

TEST_F(DrawingToolCloneTest, OffsetsAreWholePixels)
{
    // At 300 % a view pixel is a third of a scene pixel.
    m_document->view->setTransform(QTransform::fromScale(3.0, 3.0));
    const QPoint origin = m_document->view->mapFromScene(QPointF(100, 100));
    struct Case
    {
        QPoint moved;  // view pixels from the source
        QPoint offset;
    };
    for (const Case& c : {Case{{31, -2}, {10, -1}}, Case{{-5, 4}, {-2, 1}}}) {
        ClickAt(origin, Qt::AltModifier);
        ClickAt(origin + c.moved);
        const QPointF exact =
            m_document->view->mapToScene(origin + c.moved) - m_document->view->mapToScene(origin);
        EXPECT_EQ(Clone().SourceOffset(),
                  QPoint(static_cast<int>(std::lround(exact.x())), static_cast<int>(std::lround(exact.y()))));
        EXPECT_EQ(Clone().SourceOffset(), c.offset) << exact.x() << "," << exact.y();
    }
}

TEST_F(DrawingToolCloneTest, APaintingClickWithoutASourceIsRefusedAndPaintsNothing)
{
    const unsigned steps = Steps();
    for (bool cancelled : {false, true}) {
        if (cancelled) {
            Click(QPointF(200, 200), Qt::AltModifier);
            Click(QPointF(230, 200));
            Tool()->cancelDrawing();
            EXPECT_FALSE(Clone().IsConfigured());
        }
        const unsigned before = Steps();
        Testing::Answer answer;
        answer.press = QStringLiteral("Ok");
        Testing::AnswerNextBox(answer);
        Click(QPointF(250, 250));
        EXPECT_TRUE(answer.asked) << cancelled;
        EXPECT_TRUE(
            answer.text.startsWith(QStringLiteral("<b>Please define a source point for cloning!</b>")))
            << answer.text.toStdString();
        EXPECT_TRUE(answer.text.contains(DrawingToolClone::SourceKeyName()));
        EXPECT_EQ(Steps(), before) << cancelled;
    }
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(DrawingToolCloneTest, TheGuideHasHalfTheBrushScaledByTheView)
{
    Click(QPointF(200, 200), Qt::AltModifier);
    const double scale = Clone().GetScaleFactor();
    const auto size = Clone().GetSettings()->GetSize();
    EXPECT_EQ(size, 25u);
    EXPECT_EQ(Clone().GuideRadius(), static_cast<int>(std::lround(scale * size * 0.5)));
    // A move without a button only repaints the guide.
    QMouseEvent move(QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(Tool()->HandleMouseMoveEvent(&move));
}

}  // namespace
}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
