// The frame tool and the crop frame over a 1000 x 800 image at 100 %: hit tests, drags, typed sizes,
// rotation, keys, painting and the crop panel's channel.
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/DrawingTools/DrawingToolCropBase.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Reaches the cursor choice for a position.
class FrameProbe : public DrawingToolFrame
{
public:
    using DrawingToolFrame::DrawingToolFrame;
    using DrawingToolFrame::SetCursorForMousePosition;
};

// Replaces the crop itself with a counter, so a test can tell how often the base class asked for a
// crop without any image being changed.
class CountingCropTool : public DrawingToolCropBase
{
public:
    using DrawingToolCropBase::DrawingToolCropBase;
    void DoCropImpl() override { ++crops; }
    int crops = 0;
};

// The crop panel's end of CROP_AREA_CHANGED.
class CropPanelProbe : public QObject
{
    Q_OBJECT

public:
    // Registers the probe on the bus under the panel's channel ids. It is both emitter and
    // receiver of CROP_AREA_CHANGED, so one object can send an area to the tool and collect the
    // tool's answers. The SIGNAL and SLOT strings leave out const and the reference because Qt
    // compares normalised signatures.
    CropPanelProbe()
    {
        namespace Channels = TirvaneCropBase::IObjectsConnectorID;
        Util::ObjectsConnector::registerEmitter(Channels::CROP_AREA_CHANGED, this,
                                                SIGNAL(areaChanged(QRect)));
        Util::ObjectsConnector::registerReceiver(Channels::CROP_AREA_CHANGED, this,
                                                 SLOT(OnAreaChanged(QRect)));
        Util::ObjectsConnector::registerEmitter(Channels::CROP_APPLY, this, SIGNAL(apply()));
    }
    // Areas in order of arrival; the tests read the last one, so check that it is not empty before
    // calling back().
    std::vector<QRect> received;

signals:
    void areaChanged(const QRect& area);
    void apply();

public slots:
    void OnAreaChanged(const QRect& area) { received.push_back(area); }
};

// Gives each test a saved 1000 x 800 image, an open document and a frame tool on a view. The view
// is larger than the scene, so the whole image shows at 100 % without scrolling and one scene unit
// equals one view pixel. The drag offsets in the tests rely on that.
class DrawingToolFrameTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        const QString path = m_folder.filePath("images/big.png");
        QImage image(1000, 800, QImage::Format_RGB32);
        image.fill(Qt::gray);
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // image on disk.
        ASSERT_TRUE(image.save(path));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_document = Open(*m_provider, path.toStdString());
        m_scene.setSceneRect(0, 0, 1000, 800);
        m_view.setScene(&m_scene);
        m_view.resize(1100, 900);
        // The view is shown and its events are processed before the tool is made, so that the
        // layout is settled and At() gives the same pixel for a scene point throughout the test.
        m_view.show();
        QCoreApplication::processEvents();
        m_frame = SP<FrameProbe>(new FrameProbe(m_view, m_document->GetDrawer()));
    }
    void TearDown() override
    {
        // Releases run from user to owner: the tool works with the document's drawer, and the
        // document was opened through the provider, so the provider goes after both and the base
        // fixture comes last.
        m_frame = nullptr;
        m_document = nullptr;
        m_provider.reset();
        ProviderFixture::TearDown();
    }
    // Turns image coordinates into the whole viewport pixels that mouse events carry. Pixel
    // offsets are added to the result, so they count in view pixels and not in image units.
    QPoint At(double x, double y) const { return m_view.mapFromScene(QPointF(x, y)); }
    // Calls the tool's handler directly instead of posting an event, so the result is there on
    // return and tells whether the tool consumed the event. The left button is reported as held in
    // all three phases, the release included.
    static bool Mouse(DrawingToolFrame& tool, QEvent::Type type, const QPoint& p)
    {
        QMouseEvent event(type, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        switch (type) {
            case QEvent::MouseButtonPress:
                return tool.HandleMousePressEvent(&event);
            case QEvent::MouseMove:
                return tool.HandleMouseMoveEvent(&event);
            // Whatever is neither a press nor a move is treated as a release, so a double click
            // must not be passed in here.
            default:
                return tool.HandleMouseReleaseEvent(&event);
        }
    }
    // Plays a complete gesture with a single move over the whole distance. The release comes at
    // the point of that move, so it adds no further offset. The handlers' results are dropped;
    // callers check the frame instead.
    static void Drag(DrawingToolFrame& tool, const QPoint& from, const QPoint& by)
    {
        Mouse(tool, QEvent::MouseButtonPress, from);
        Mouse(tool, QEvent::MouseMove, from + by);
        Mouse(tool, QEvent::MouseButtonRelease, from + by);
    }
    static bool Key(DrawingToolFrame& tool, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return tool.HandleKeyPressEvent(&event);
    }

    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    SP<DovizIded::IDovizIded> m_document;
    // Declared before the view so that it is destroyed after it; the view shows this scene until
    // its own end.
    QGraphicsScene m_scene;
    QGraphicsView m_view;
    SP<FrameProbe> m_frame;
};

TEST_F(DrawingToolFrameTest, CornersCatchFartherThanEdges)
{
    // The frame spans x 100 to 300 and y 100 to 200. The first corner row is 4 pixels left and 2
    // up, about 4.5 pixels from the corner, and still hits, while the top edge catches at 4 pixels
    // and misses at 5.
    m_frame->SetFrameArea(QRectF(100, 100, 200, 100));
    const struct
    {
        QPoint at;
        DrawingToolFrame::AreaPlace place;
    } rows[] = {
        {At(100, 100) + QPoint(-4, -2), DrawingToolFrame::AreaTopLeft},
        {At(100, 100) + QPoint(-5, -2), DrawingToolFrame::AreaOutside},
        {At(300, 200) + QPoint(3, 3), DrawingToolFrame::AreaBottomRight},
        {At(200, 100) + QPoint(0, -4), DrawingToolFrame::AreaTop},
        {At(200, 100) + QPoint(0, -5), DrawingToolFrame::AreaOutside},
        {At(300, 150) + QPoint(4, 0), DrawingToolFrame::AreaRight},
        {At(200, 200) + QPoint(0, 2), DrawingToolFrame::AreaBottom},
        {At(100, 150), DrawingToolFrame::AreaLeft},
        {At(200, 150), DrawingToolFrame::AreaInside},
    };
    for (const auto& row : rows)
        EXPECT_EQ(m_frame->AreaForMousePosition(row.at), row.place) << row.at.x() << "," << row.at.y();
    // The same point was AreaInside in the last row, so only the visibility can have changed the
    // answer.
    m_frame->SetVisible(false);
    EXPECT_EQ(m_frame->AreaForMousePosition(At(200, 150)), DrawingToolFrame::AreaOutside);
}

TEST_F(DrawingToolFrameTest, DragsStayInsideTheImageAndNeverInvert)
{
    // Each press point selects the kind of drag: on an edge, on a corner, or inside for a move.
    // For the right edge, 600 + 500 would be 1100, so it stops at 1000 and the width becomes 600.
    // Moves keep the size and limit the position instead: 600 + 300 would be 900, but a height of
    // 100 allows at most 700. With the 2:1 ratio kept, 10 more pixels of height bring 20 of width.
    const struct
    {
        const char* name;
        QRectF frame;
        bool keepRatio;
        QPointF press;
        QPoint by;
        QRectF expected;
    } rows[] = {
        {"right edge stops at the border",
         {400, 100, 200, 100},
         false,
         {600, 150},
         {500, 0},
         {400, 100, 600, 100}},
        {"left edge stops at the right edge",
         {100, 100, 200, 100},
         false,
         {100, 150},
         {300, 0},
         {300, 100, 0, 100}},
        {"moved past the left border",
         {100, 100, 200, 100},
         false,
         {200, 150},
         {-300, 0},
         {0, 100, 200, 100}},
        {"moved past the bottom border",
         {100, 600, 200, 100},
         false,
         {200, 650},
         {0, 300},
         {100, 700, 200, 100}},
        {"corner with the ratio kept", {100, 100, 200, 100}, true, {300, 200}, {0, 10}, {100, 100, 220, 110}},
        {"corner without the ratio", {100, 100, 200, 100}, false, {300, 200}, {7, 10}, {100, 100, 207, 110}},
    };
    for (const auto& row : rows) {
        // Frame and ratio are both set anew for each row, because the tool carries them over from
        // one drag to the next.
        m_frame->SetFrameArea(row.frame);
        m_frame->UpdateKeepRatio(row.keepRatio);
        Drag(*m_frame, At(row.press.x(), row.press.y()), row.by);
        EXPECT_EQ(m_frame->GetFrameAreaF(), row.expected) << row.name;
        EXPECT_EQ(m_frame->GetState(), DrawingToolFrame::StateIdle) << row.name;
    }
}

TEST_F(DrawingToolFrameTest, PressesDrawNewFramesOnTheImageOnly)
{
    m_frame->SetFrameArea(QRectF(100, 100, 200, 100));
    // An unconsumed press must also leave the state idle, or the next move would start to alter
    // the frame.
    EXPECT_FALSE(Mouse(*m_frame, QEvent::MouseButtonPress, At(1050, 850))) << "beyond the image";
    EXPECT_EQ(m_frame->GetState(), DrawingToolFrame::StateIdle);

    // Drawn backwards and past the border: clamped, and ordered on release.
    Mouse(*m_frame, QEvent::MouseButtonPress, At(500, 400));
    // The point is on the image but outside the 200 x 100 frame, so the press starts a new frame
    // rather than a move.
    EXPECT_EQ(m_frame->GetState(), DrawingToolFrame::StateCreate);
    Mouse(*m_frame, QEvent::MouseMove, At(500, 400) + QPoint(-600, -100));
    Mouse(*m_frame, QEvent::MouseButtonRelease, At(500, 400) + QPoint(-600, -100));
    // The pointer ends at (-100, 300). With x limited to 0, the corners (500, 400) and (0, 300)
    // give a rectangle 500 wide and 100 high with its origin at the top left.
    EXPECT_EQ(m_frame->GetFrameAreaF(), QRectF(0, 300, 500, 100));
    EXPECT_EQ(m_frame->GetFrameArea(), QRect(0, 300, 500, 100));

    // A hidden frame has no handles: a press inside it starts a new frame.
    m_frame->SetVisible(false);
    EXPECT_FALSE(Mouse(*m_frame, QEvent::MouseButtonPress, At(1050, 850)));
    // This point lies in the frame just drawn, x 0 to 500 and y 300 to 400, and would move it if
    // it were visible. The new frame begins with no size at the press point.
    EXPECT_TRUE(Mouse(*m_frame, QEvent::MouseButtonPress, At(250, 350)));
    EXPECT_EQ(m_frame->GetState(), DrawingToolFrame::StateCreate);
    EXPECT_EQ(m_frame->GetFrameAreaF(), QRectF(250, 350, 0, 0));
}

TEST_F(DrawingToolFrameTest, TypedSizesAndRotationKeepTheRatioInsideTheImage)
{
    m_frame->SetFrameArea(QRectF(0, 0, 200, 100));
    m_frame->UpdateKeepRatio(true);
    const struct
    {
        QRect typed;
        // The 3000 x 1500 request is brought down to the image width of 1000, and the height
        // follows the 2:1 ratio to 500 although 800 would be available.
        QSizeF expected;
    } rows[] = {{{0, 0, 300, 150}, {300, 150}}, {{0, 0, 3000, 1500}, {1000, 500}}};
    for (const auto& row : rows) {
        m_frame->ChangeAreaInternal(row.typed);
        EXPECT_EQ(m_frame->GetFrameAreaF().size(), row.expected) << row.typed.width();
    }

    m_frame->UpdateKeepRatio(false);
    m_frame->SetFrameArea(QRectF(350, 350, 300, 100));
    m_frame->RotateFrameInternal();
    // The turn swaps the sides around the centre, here (500, 400): a 100 x 300 frame then starts
    // at x 500 - 50 and y 400 - 150.
    EXPECT_EQ(m_frame->GetFrameAreaF(), QRectF(450, 250, 100, 300));
}

TEST_F(DrawingToolFrameTest, TheCropFrameCropsOnReturnAndEnterAndNudgesWithArrows)
{
    const SP<CountingCropTool> crop(new CountingCropTool(m_view, m_document->GetDrawer()));
    // The later checks in this test build on this starting frame: with it in place the first arrow
    // key has no room to act.
    EXPECT_EQ(crop->GetFrameAreaF(), QRectF(0, 0, 1000, 800)) << "the whole image at first";
    EXPECT_TRUE(Key(*crop, Qt::Key_Return));
    EXPECT_TRUE(Key(*crop, Qt::Key_Enter));
    EXPECT_FALSE(Key(*crop, Qt::Key_Escape));
    // Return and keypad Enter each count once. Escape is left unconsumed and adds nothing.
    EXPECT_EQ(crop->crops, 2);
    // A nudge that cannot move the frame reports the key as unhandled.
    EXPECT_FALSE(Key(*crop, Qt::Key_Right)) << "the right edge is at the border";

    crop->SetFrameArea(QRectF(100, 100, 200, 100));
    EXPECT_TRUE(Key(*crop, Qt::Key_Right));
    EXPECT_TRUE(Key(*crop, Qt::Key_Up));
    // One press moves the frame by one image pixel and leaves its size alone: x goes from 100 to
    // 101 and y from 100 to 99.
    EXPECT_EQ(crop->GetFrameAreaF(), QRectF(101, 99, 200, 100));

    CropPanelProbe panel;
    emit panel.apply();
    EXPECT_EQ(crop->crops, 3);

    // Over the whole image, a press inside draws a new frame.
    crop->SetFrameArea(crop->GetImageRect());
    EXPECT_TRUE(Mouse(*crop, QEvent::MouseButtonPress, At(500, 400)));
    EXPECT_EQ(crop->GetState(), DrawingToolFrame::StateCreate);
}

TEST_F(DrawingToolFrameTest, TheCropFrameAndThePanelKeepEachOtherInStep)
{
    const SP<CountingCropTool> crop(new CountingCropTool(m_view, m_document->GetDrawer()));
    CropPanelProbe panel;
    emit panel.areaChanged(QRect(100, 100, 300, 150));
    EXPECT_EQ(crop->GetFrameAreaF(), QRectF(100, 100, 300, 150));
    // The check comes straight after the emit with no event loop in between, so the channel has to
    // deliver directly. It is an assertion because back() on an empty vector is undefined.
    ASSERT_EQ(panel.received.size(), 1u) << "the tool answers once with what it made";
    EXPECT_EQ(panel.received.back(), crop->GetFrameArea());

    // The press hits the middle of the 300 x 150 frame and moves it, and the panel must learn of
    // the new position from the drag alone.
    Drag(*crop, At(250, 175), QPoint(10, 0));
    EXPECT_EQ(panel.received.back(), QRect(110, 100, 300, 150));
}

TEST_F(DrawingToolFrameTest, TheCropFrameShadesItsOutsideAndDrawsThirdsWhenThereIsRoom)
{
    const SP<CountingCropTool> crop(new CountingCropTool(m_view, m_document->GetDrawer()));
    // Paints onto a transparent image of the viewport's size, so any pixel that is not transparent
    // afterwards was drawn by the tool.
    const auto paint = [&] {
        QImage image(m_view.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPaintEvent event(m_view.viewport()->rect());
        crop->HandlePaintEvent(&event, &image);
        return image;
    };
    crop->SetFrameArea(QRectF(100, 100, 300, 300));
    const QImage shaded = paint();
    const QColor shade = shaded.pixelColor(At(50, 50));
    // 153 of 255 is an opacity of 60 %.
    EXPECT_EQ(shade.alpha(), 153);
    for (const int channel : {shade.red(), shade.green(), shade.blue()})
        EXPECT_NEAR(channel, 56, 1) << "within the rounding of premultiplied painting";
    // With a frame from 100 to 400 the third lines lie near 200 and 300, so (250, 150) touches
    // neither a line nor the border.
    EXPECT_EQ(shaded.pixelColor(At(250, 150)), QColor(Qt::transparent)) << "inside stays clear";

    // Counts pure white pixels in the row just above the upper third line's nominal place. Four
    // pixels at either end are left out so that the frame's own border is not counted as a line.
    const auto thirdsRow = [&](int side) {
        crop->SetFrameArea(QRectF(100, 100, side, side));
        const QImage image = paint();
        const QRect f = m_view.mapFromScene(QRectF(100, 100, side, side)).boundingRect();
        const int y = f.top() + (f.height()) / 3 - 1;
        int white = 0;
        for (int x = f.left() + 4; x < f.right() - 4; ++x)
            white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return white;
    };
    // The sides 32 and 31 pin the limit from both sides: 32 pixels still get lines, one pixel less
    // gets none.
    EXPECT_GT(thirdsRow(40), 0);
    EXPECT_GT(thirdsRow(32), 0);
    EXPECT_EQ(thirdsRow(31), 0);
}

TEST_F(DrawingToolFrameTest, CursorsFollowTheHandleUnderThePointer)
{
    m_frame->SetFrameArea(QRectF(100, 100, 200, 100));
    const struct
    {
        QPoint at;
        Qt::CursorShape shape;
    } rows[] = {{At(100, 100), Qt::SizeFDiagCursor}, {At(300, 100), Qt::SizeBDiagCursor},
                {At(200, 100), Qt::SizeVerCursor},   {At(100, 150), Qt::SizeHorCursor},
                {At(200, 150), Qt::BitmapCursor},    {At(1050, 850), Qt::ArrowCursor}};
    for (const auto& row : rows) {
        // The rows share one viewport, so each call also has to replace the cursor left by the row
        // before it.
        m_frame->SetCursorForMousePosition(row.at);
        EXPECT_EQ(m_view.viewport()->cursor().shape(), row.shape) << row.at.x() << "," << row.at.y();
    }
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::ArrowCursor);
    m_frame->SetCursorForMousePosition(At(200, 150));
    // The hot spot is the middle of the 32 x 32 picture, so the picture is centred on the pointer.
    EXPECT_EQ(m_view.viewport()->cursor().hotSpot(), QPoint(16, 16));
    EXPECT_EQ(m_view.viewport()->cursor().pixmap().size(), QSize(32, 32));
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "DrawingToolFrameTest.moc"
