// The rotate tool's drawing tools on real documents shown at 100 % with the picture's corner at the
// viewport's origin: the thirds and the fine grid where they fall, the size below which no grid shows,
// the grid following the straighten slider, and the level tool's line angles.
#include <TirvaneRotate/DrawingTool/DrawingToolAlignmentHorizon.h>
#include <TirvaneRotate/DrawingTool/DrawingToolRotate.h>
#include <TirvaneRotate/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/ToolPanelDocument.h>

#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {
namespace {

// Plays the part of the slider: a bare signal source that a test registers under ROTATE_START, so
// the tool hears about a stroke without any panel being built.
class StartEmitter : public QObject
{
    Q_OBJECT

signals:
    // The connector is given this signal as text, SIGNAL(rotateStarted(bool)), so a changed name
    // or parameter compiles and only shows up when the grid fails to turn dense.
    void rotateStarted(bool started);
};

// Each test opens a document, creates one tool on its view, lets the tool paint into an empty
// image and reads the grid back by counting white pixels.
class DrawingToolRotateTest : public ::testing::Test
{
protected:
    // A document of the size in a plain view of that size, at 100 %, its corner at the origin.
    void Open(int width, int height)
    {
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height);
        m_view = std::make_unique<QGraphicsView>();
        // The frame and the scroll bars would take pixels from the viewport, and the expected line
        // positions hold only for a viewport of exactly the document's size.
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A view centres a scene smaller than itself by default; this keeps the picture's corner
        // at the origin when a test scales it down.
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setScene(dynamic_cast<QGraphicsScene*>(m_document->document->GetScene()));
        m_view->setSceneRect(0, 0, width, height);
        m_view->setFixedSize(width, height);
        m_view->show();
    }
    // Taken down in the reverse order of making: the tool was created on the view and the
    // document's drawer, and the view shows the document's scene without owning it.
    void TearDown() override
    {
        m_tool = nullptr;
        m_view.reset();
        m_document.reset();
    }
    // The tool's picture on a transparent viewport-sized image.
    QImage Paint(IDrawingTool& tool) const
    {
        // Starting from full transparency means that each white pixel counted later was painted by
        // the tool.
        QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        tool.HandlePaintEvent(nullptr, &image);
        return image;
    }
    // qRgb has full alpha, so only opaque pure white counts; blended or half-transparent pixels
    // are left out.
    static int WhiteInRow(const QImage& image, int y)
    {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 255, 255);
        return count;
    }
    static int WhiteInColumn(const QImage& image, int x)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += image.pixel(x, y) == qRgb(255, 255, 255);
        return count;
    }
    // The rows (or columns) that carry a dashed line: at least a third of them white.
    static std::vector<int> Lines(const QImage& image, bool rows)
    {
        std::vector<int> lines;
        const int count = rows ? image.height() : image.width();
        const int length = rows ? image.width() : image.height();
        for (int i = 0; i < count; ++i) {
            // In a row 900 pixels wide a line needs 300 white pixels. The vertical lines crossing
            // an empty row add only a few, so they do not make it a line, while the gaps of a
            // dashed line still leave enough.
            if ((rows ? WhiteInRow(image, i) : WhiteInColumn(image, i)) * 3 >= length)
                lines.push_back(i);
        }
        return lines;
    }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    std::unique_ptr<QGraphicsView> m_view;
    SP<IDrawingTool> m_tool;
};

TEST_F(DrawingToolRotateTest, TheThirdsAndTheFineGridFallWhereTheyShould)
{
    Open(900, 600);
    m_tool = DrawingToolRotate::Create(*m_view, m_document->Drawer());
    const QImage thirds = Paint(*m_tool);
    // 600 / 3 = 200 and 900 / 3 = 300: each line after the first lies on the last pixel of its
    // third, hence 199 and 299, and the closing line is still inside the image.
    EXPECT_EQ(Lines(thirds, true), (std::vector<int>{0, 199, 399, 599}));
    EXPECT_EQ(Lines(thirds, false), (std::vector<int>{0, 299, 599, 899}));

    auto& rotate = dynamic_cast<DrawingToolRotate&>(*m_tool);
    EXPECT_EQ(rotate.CellWidth(), 100u);
    // A ninth of 600 is 66.67, cut down to 66; a ninth of 900 is exactly 100.
    EXPECT_EQ(rotate.CellHeight(), 66u);
    StartEmitter slider;
    // The tool exists before this emitter does, so the connector has to join a late emitter to a
    // receiver already waiting.
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::ROTATE_START, &slider,
                                            SIGNAL(rotateStarted(bool)));
    emit slider.rotateStarted(true);
    EXPECT_TRUE(rotate.IsDense());
    const QImage fine = Paint(*m_tool);
    // The line at 900 would fall just outside the image, so nine columns are found and not ten.
    EXPECT_EQ(Lines(fine, false), (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800}));
    // Nine cells of 66 cover 594 of 600 rows; the 6 left over are shared, so the lines run from 3
    // to 3 + 594 = 597.
    EXPECT_EQ(Lines(fine, true), (std::vector<int>{3, 69, 135, 201, 267, 333, 399, 465, 531, 597}));
    emit slider.rotateStarted(false);
    EXPECT_FALSE(rotate.IsDense());
    // The emitter is a local object and has to leave the connector before it goes out of scope.
    Util::ObjectsConnector::unregisterEmitter(IObjectsConnectorID::ROTATE_START, &slider,
                                              SIGNAL(rotateStarted(bool)));
}

TEST_F(DrawingToolRotateTest, APictureShownAt32PixelsOrLessGetsNoGrid)
{
    Open(900, 600);
    m_tool = DrawingToolRotate::Create(*m_view, m_document->Drawer());
    struct Case
    {
        double scale;  // 900 × 600 shown at this scale
        bool grid;
    };
    // The shorter side decides: 32 / 600 shows the picture as 48 × 32 and gives no grid, 33 / 600
    // shows it as 49.5 × 33 and does.
    for (const Case& c : {Case{32.0 / 600, false}, Case{33.0 / 600, true}}) {
        // The same tool is painted at both scales, so it has to take the scale from the view when
        // painting, not when created.
        m_view->setTransform(QTransform::fromScale(c.scale, c.scale));
        const QImage grid = Paint(*m_tool);
        // Any white pixel counts here. Lines() would find nothing, because a line about 49 pixels
        // long is far below a third of the 900-pixel viewport.
        int white = 0;
        for (int y = 0; y < grid.height(); ++y)
            white += WhiteInRow(grid, y);
        EXPECT_EQ(white > 0, c.grid) << c.scale;
    }
}

TEST_F(DrawingToolRotateTest, TheLevelToolSendsTheAngleOfTheDrawnLine)
{
    Open(900, 600);
    m_tool = DrawingToolAlignmentHorizon::Create(*m_view, m_document->Drawer());
    QSignalSpy requests(m_tool.get(), SIGNAL(rotateRequest(double)));
    struct Case
    {
        QPoint from;
        QPoint to;
        double angle;
    };
    // Angles run counter-clockwise from 0 to 360 although y grows downwards: 10 pixels up over 200
    // is atan(0.05) = 2.862405, 10 down is 360 less that. Direction matters, so a level line drawn
    // right to left gives 180, and a line without length gives 0.
    const Case cases[] = {{{100, 200}, {300, 200}, 0.0},
                          {{300, 200}, {100, 200}, 180.0},
                          {{100, 200}, {300, 190}, 2.862405},
                          {{100, 200}, {300, 210}, 357.137595},
                          {{100, 200}, {100, 200}, 0.0}};
    for (const Case& c : cases) {
        requests.clear();
        QMouseEvent press(QEvent::MouseButtonPress, c.from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // In Qt a move names no causing button, and the held one appears only in the buttons
        // state; on release it is the other way round.
        QMouseEvent move(QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        EXPECT_TRUE(m_tool->HandleMousePressEvent(&press));
        EXPECT_TRUE(m_tool->HandleMouseMoveEvent(&move));
        EXPECT_TRUE(m_tool->HandleMouseReleaseEvent(&release));
        // A whole drag sends exactly one request; the assertion also guards the at(0) below
        // against an empty list.
        ASSERT_EQ(requests.count(), 1);
        EXPECT_NEAR(requests.at(0).at(0).toDouble(), c.angle, 1e-4) << c.to.x() << "," << c.to.y();
    }
    // The line stays drawn over the thirds; cancelling removes it, and a release without a press sends
    // nothing.
    EXPECT_NE(dynamic_cast<DrawingToolAlignmentHorizon&>(*m_tool).Line(), nullptr);
    m_tool->cancelDrawing();
    EXPECT_EQ(dynamic_cast<DrawingToolAlignmentHorizon&>(*m_tool).Line(), nullptr);
    requests.clear();
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The release counts as handled even though there is no line to send.
    EXPECT_TRUE(m_tool->HandleMouseReleaseEvent(&release));
    EXPECT_EQ(requests.count(), 0);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    EXPECT_FALSE(m_tool->HandleMouseDoubleClickEvent(&doubleClick));
    // With the line cancelled the level tool paints the same thirds as the rotate tool.
    EXPECT_EQ(Lines(Paint(*m_tool), true), (std::vector<int>{0, 199, 399, 599}));
}

}  // namespace
}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor

#include "DrawingToolRotateTest.moc"
