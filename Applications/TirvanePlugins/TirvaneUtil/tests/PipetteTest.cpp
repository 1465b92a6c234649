/*
 * Tests the screen colour picker without reading a real screen. The widget tests check the panel's
 * texts, the magnified pixel grid and the layout; the button tests run whole picks through
 * synthetic mouse, key and focus events. Checking the button starts a pick with one view for each
 * screen. A pick ends by a left release, Escape, a focus loss after a key, a modal window or
 * Discard, and except after Discard the tests wait for the views to go before they look at the
 * outcome.
 */
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>
#include <TirvaneUtil/UI/Pipette/PipetteWidget.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QSignalSpy>

namespace Zelbor {
namespace Tirvane {
namespace {

// The name is the label's object name. It must exist in the widget, as the result of the search is
// used without a check.
QString LabelText(QWidget& widget, const char* name)
{
    return widget.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

TEST(PipetteWidgetTest, ShowsTheColourAsSwatchValuesAndName)
{
    PipetteWidget widget;
    widget.SetColor(QColor(26, 43, 60));
    EXPECT_EQ(LabelText(widget, "red"), QStringLiteral("R:26"));
    EXPECT_EQ(LabelText(widget, "green"), QStringLiteral("G:43"));
    EXPECT_EQ(LabelText(widget, "blue"), QStringLiteral("B:60"));
    // In hexadecimal 26, 43 and 60 are 1A, 2B and 3C. The label shows capitals while the style
    // sheet below has small letters, so the two texts are compared separately.
    EXPECT_EQ(LabelText(widget, "hex"), QStringLiteral("#1A2B3C"));
    EXPECT_EQ(widget.findChild<QWidget*>(QStringLiteral("palette"))->styleSheet(),
              QStringLiteral("#palette{background-color: #1a2b3c;}"));
}

TEST(PipetteWidgetTest, MagnifiesEachPixelToASquareOnABlackGridWithACrosshair)
{
    QImage area(13, 7, QImage::Format_ARGB32);
    area.fill(QColor(0, 200, 0));
    area.setPixelColor(0, 0, QColor(255, 0, 0));
    // Each pixel becomes a square of 15 with a line of 1 between squares, a step of 16. Thus 13
    // columns need 13 * 16 - 1 = 207 and 7 rows need 7 * 16 - 1 = 111.
    const QImage grid = PixelGridPipetteWidget::MakeGrid(area, 207, 111);
    // The red square covers 0 to 14 in both directions, the black line lies at 15, and the green
    // neighbour starts at 16.
    for (int i = 0; i <= 14; ++i) {
        EXPECT_EQ(grid.pixelColor(i, 0), QColor(255, 0, 0)) << i;
        EXPECT_EQ(grid.pixelColor(0, i), QColor(255, 0, 0)) << i;
        EXPECT_EQ(grid.pixelColor(15, i), QColor(0, 0, 0)) << i;
        EXPECT_EQ(grid.pixelColor(i, 15), QColor(0, 0, 0)) << i;
    }
    EXPECT_EQ(grid.pixelColor(16, 0), QColor(0, 200, 0));
    // This is (103, 55). As 103 = 6 * 16 + 7 and 55 = 3 * 16 + 7, it is the middle of the square
    // in column 6 and row 3, the central pixel of the area.
    const QPoint centre(207 / 2, 111 / 2);
    EXPECT_EQ(grid.pixelColor(centre), QColor(255, 255, 255));
    // The white arm reaches 5 from the centre. The black at 6, and one step off diagonally, stands
    // where the square would otherwise be green.
    EXPECT_EQ(grid.pixelColor(centre + QPoint(5, 0)), QColor(255, 255, 255));
    EXPECT_EQ(grid.pixelColor(centre + QPoint(6, 0)), QColor(0, 0, 0));
    EXPECT_EQ(grid.pixelColor(centre + QPoint(1, 1)), QColor(0, 0, 0));
    // Smaller than the area: cut at the edge; empty: nothing at all.
    EXPECT_EQ(PixelGridPipetteWidget::MakeGrid(area, 20, 20).size(), QSize(20, 20));
    EXPECT_TRUE(PixelGridPipetteWidget::MakeGrid(area, 0, 0).isNull());

    PixelGridPipetteWidget widget;
    // The grid size reaches the widget through these properties, so they are set before the area
    // is handed over.
    widget.setProperty("GridWidth", 207);
    widget.setProperty("GridHeight", 111);
    widget.SetScreenArea(QPixmap::fromImage(area));
    const QPixmap shown =
        widget.findChild<QLabel*>(QStringLiteral("PixelGridPipetteWidgetLabel"))->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(shown.size(), QSize(207, 111));
}

// The values stay whole in the colour picker's panel, the widest ones too: before its first grid, without a
// grid size from the style sheet, and with one (the panel then grows to hold the grid under them).
TEST(PipetteWidgetTest, TheValuesStayWholeAboveTheGrid)
{
    QImage area(13, 7, QImage::Format_ARGB32);
    // 141 gives three digits in each of the three values and 8D8D8D in the hex text.
    area.fill(QColor(141, 141, 141));
    for (const QSize gridSize : {QSize(0, 0), QSize(207, 111)}) {
        SCOPED_TRACE(gridSize.width());
        PixelGridPipetteWidget widget;
        // The editor's text size (the test platform's own font is larger than the panel's row).
        QFont font = widget.font();
        font.setPixelSize(12);
        widget.setFont(font);
        widget.setProperty("GridWidth", gridSize.width());
        widget.setProperty("GridHeight", gridSize.height());
        widget.SetColor(QColor(141, 141, 141));
        widget.show();
        const auto whole = [&](const char* when) {
            // Pending layout work has to finish first, or the labels would be measured at outdated
            // sizes.
            QCoreApplication::processEvents();
            for (const char* name : {"red", "green", "blue", "hex"}) {
                const auto* label = widget.findChild<QLabel*>(QString::fromLatin1(name));
                EXPECT_GE(label->height(), label->fontMetrics().height()) << name << " " << when;
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << name << " " << when;
                EXPECT_GE(label->geometry().top(), 0) << name << " " << when;
                // The bottom of a QRect is its top plus height minus 1, hence the comparison with
                // the last row of the widget.
                EXPECT_LE(label->geometry().bottom(), widget.height() - 1) << name << " " << when;
            }
        };
        whole("before the first grid");
        widget.SetScreenArea(QPixmap::fromImage(area));
        whole("with the grid");
        const auto* grid = widget.findChild<QLabel*>(QStringLiteral("PixelGridPipetteWidgetLabel"));
        // Without a grid size there is no grid to measure; that round is only about the values.
        if (gridSize.isEmpty())
            continue;
        EXPECT_TRUE(grid->isVisible());
        EXPECT_GE(grid->width(), gridSize.width());
        EXPECT_GE(grid->height(), gridSize.height());
    }
}

// Two screens side by side that the test reads itself; the pixel at x reads as (x % 256, 10, 20).
class PipetteButtonTest : public ::testing::Test
{
protected:
    // The lambdas read the fixture's members when they are called, so a test can change the
    // screens or the flags after construction. A test that replaces a function in m_access has to
    // pass it to the button again.
    PipetteButtonTest()
    {
        m_access.screens = [this] { return m_screens; };
        // Returns the index of the screen that holds the point, or -1 outside all of them. Column
        // 299 still belongs to the first screen, column 300 to the second.
        m_access.screenAt = [this](const QPoint& point) {
            for (int i = 0; i < m_screens.size(); ++i)
                if (m_screens.at(i).contains(point))
                    return i;
            return -1;
        };
        m_access.colorFromPixel = [this](int, const QPoint& point) {
            // The alpha of 90 is deliberate: a picked colour has to come out opaque, which an
            // opaque source could not show. An invalid QColor stands for a pixel that cannot be
            // read.
            return m_unreadable ? QColor() : QColor(point.x() % 256, 10, 20, 90);
        };
        m_access.pixmapFromArea = [](int, const QPoint&, int width, int height) {
            QPixmap area(width, height);
            area.fill(Qt::gray);
            return area;
        };
        m_access.accessMissing = [this] { return m_accessMissing; };
        m_access.requestAccess = [this] { ++m_requests; };
        m_button.SetScreenAccess(m_access);
        PipetteWidgetInitializer initializer;
        initializer.type = 0;
        m_button.Initialize(std::move(initializer));
    }

    // The pointer is placed before the button is checked, because the order of the views depends
    // on where it is at that moment. The button must be unchecked on entry, since checking it
    // again would not start a pick.
    void Start(const QPoint& pointer)
    {
        QCursor::setPos(pointer);
        m_button.setChecked(true);
        ASSERT_EQ(m_button.ScreenViews().size(), static_cast<std::size_t>(m_screens.size()));
    }

    // The views lie at their screens' positions, so subtracting the view's corner turns a global
    // point into a local one. The event goes to the viewport, where a scroll area gets its mouse
    // input.
    void Move(ScreenView* view, const QPoint& global)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(global - view->geometry().topLeft()),
                          QPointF(global - view->geometry().topLeft()), QPointF(global), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // The release is always at (5, 5) in the view, wherever the last move was, so a test can tell
    // which of the two positions gave the colour.
    void Release(ScreenView* view, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                          QPointF(view->geometry().topLeft() + QPoint(5, 5)), button, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // Unlike the mouse events, this one goes to the view itself, which holds the keyboard focus.
    void FocusOut(ScreenView* view)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(view, &event);
    }

    // Views may close only after events have been processed, so this waits for the list to become
    // empty and returns false if that takes too long.
    bool Idle()
    {
        return Testing::WaitFor([this] { return m_button.ScreenViews().empty(); }, 5000);
    }

    // The heights differ on purpose: the union is 700 by 250, and the strip below the first screen
    // belongs to no screen.
    QList<QRect> m_screens{QRect(0, 0, 300, 200), QRect(300, 0, 400, 250)};
    PipetteScreenAccess m_access;
    bool m_accessMissing = false;
    bool m_unreadable = false;
    int m_requests = 0;
    // Declared last and so destroyed first, while the members its access functions read are still
    // alive.
    PipetteButton m_button;
};

TEST_F(PipetteButtonTest, CoversTheUnionOfTheScreensWithTheViewUnderThePointerLast)
{
    // Column 350 lies on the second screen, so the view of that screen has to be last.
    Start(QPoint(350, 50));
    EXPECT_EQ(m_button.Scene()->sceneRect(), QRectF(0, 0, 700, 250));
    const std::vector<ScreenView*> views = m_button.ScreenViews();
    EXPECT_EQ(views.back()->geometry(), m_screens.at(1));
    EXPECT_EQ(views.front()->geometry(), m_screens.at(0));
    EXPECT_EQ(views.back()->sceneRect(), QRectF(m_screens.at(1)));
    const QCursor cursor = views.back()->cursor();
    // The active point of the cursor is at the lower left of its image, so the image extends up
    // and to the right of the pointer.
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, cursor.pixmap().height() - 1));
    m_button.Discard();
}

TEST_F(PipetteButtonTest, PlacesThePanelBesideThePointerInsideTheScreens)
{
    Start(QPoint(50, 50));
    ScreenView* view = m_button.ScreenViews().back();
    PipetteWidget* panel = m_button.Panel();
    ASSERT_NE(panel, nullptr);
    // The sizes of the cursor and the panel are measured, not fixed, so the expected positions
    // below follow the real ones.
    const int cw = view->cursor().pixmap().width();
    const int ch = view->cursor().pixmap().height();
    const int pw = panel->width();
    const int ph = panel->height();
    view->MoveItem(QPoint(100, 100));
    EXPECT_EQ(panel->graphicsProxyWidget()->pos(), QPointF(100 + cw + 6, 100 - ch));
    // To the right of 690 the panel would cross the edge at 700, so it moves to the left of the
    // pointer with a gap of 8.
    view->MoveItem(QPoint(690, 100));
    EXPECT_EQ(panel->graphicsProxyWidget()->pos(), QPointF(690 - pw - 8, 100 - ch));
    // Near the bottom the panel ends at the pointer (the cursor image is shorter than the panel here).
    ASSERT_LT(ch, ph);
    // Row 249 is below the first screen but inside the union, which is what limits the panel.
    // Starting at 249 - ch it would pass the lower edge, as ch is less than ph.
    view->MoveItem(QPoint(100, 249));
    EXPECT_EQ(panel->graphicsProxyWidget()->pos(), QPointF(100 + cw + 6, 249 - ph));
    // Here 2 - ch is above the top edge, so the panel is held at 0.
    view->MoveItem(QPoint(100, 2));
    EXPECT_EQ(panel->graphicsProxyWidget()->pos(), QPointF(100 + cw + 6, 0));
    m_button.Discard();
}

TEST_F(PipetteButtonTest, ALeftReleaseTakesTheLastColourOpaque)
{
    QSignalSpy picked(&m_button, &PipetteButton::colorPicked);
    Start(QPoint(350, 50));
    ScreenView* view = m_button.ScreenViews().back();
    // Only the left button picks: this release must leave the views open.
    Release(view, Qt::RightButton);
    Move(view, QPoint(320, 60));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_button.ScreenViews().empty());
    Release(view, Qt::LeftButton);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(m_button.isChecked());
    ASSERT_EQ(picked.count(), 1);
    // The move to column 320 reads 320 - 256 = 64. The release itself is at global column 305,
    // which would read 49, so the colour comes from the last move and its alpha of 90 has become
    // 255.
    EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(320 % 256, 10, 20, 255));
}

TEST_F(PipetteButtonTest, AnUnreadablePixelIsOpaqueBlack)
{
    m_unreadable = true;
    QSignalSpy picked(&m_button, &PipetteButton::colorPicked);
    Start(QPoint(10, 10));
    ScreenView* view = m_button.ScreenViews().back();
    Move(view, QPoint(20, 20));
    // The panel has to show the same black that the signal delivers afterwards.
    EXPECT_EQ(m_button.Panel()->findChild<QLabel*>(QStringLiteral("hex"))->text(), QStringLiteral("#000000"));
    Release(view, Qt::LeftButton);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(0, 0, 0, 255));
}

TEST_F(PipetteButtonTest, EscapeOrAFocusLossAfterAKeyCancels)
{
    QSignalSpy picked(&m_button, &PipetteButton::colorPicked);
    Start(QPoint(10, 10));
    Testing::SendKey(m_button.ScreenViews().back(), Qt::Key_Escape);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(m_button.isChecked());

    // Works as a second start only because Escape has unchecked the button.
    Start(QPoint(10, 10));
    ScreenView* view = m_button.ScreenViews().back();
    Testing::SendKey(view, Qt::Key_A, QStringLiteral("a"));
    // The move after the key takes away the key's effect, so the focus loss that follows leaves
    // the pick running. Below, a key directly before the focus loss ends it.
    Move(view, QPoint(30, 30));
    FocusOut(view);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_button.ScreenViews().empty());
    Testing::SendKey(view, Qt::Key_A, QStringLiteral("a"));
    FocusOut(view);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(picked.count(), 0);
}

// A question the window asks meanwhile (the quit's "save changes?") would open under the views, which stay
// above every window, and take their input: the pick ends first, unaccepted.
TEST_F(PipetteButtonTest, AModalWindowOpeningEndsThePickUnaccepted)
{
    QSignalSpy picked(&m_button, &PipetteButton::colorPicked);
    Start(QPoint(10, 10));
    Move(m_button.ScreenViews().back(), QPoint(30, 30));
    QDialog question;
    question.setModal(true);
    question.show();
    // The views must be hidden as soon as the window shows, before any wait; they may leave the
    // list later.
    for (ScreenView* view : m_button.ScreenViews())
        EXPECT_FALSE(view->isVisible());
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(m_button.isChecked());
    EXPECT_EQ(picked.count(), 0);
    EXPECT_TRUE(question.isVisible());
}

// The pick's own views must not be on screen when the screens are captured, or it would read itself.
TEST_F(PipetteButtonTest, EachPickCapturesTheScreensBeforeItsViewsShow)
{
    int captures = 0;
    int viewsShownAtCapture = 0;
    m_access.capture = [&] {
        ++captures;
        // Counts over both picks, so one visible view at either capture is enough to fail the
        // check at the end.
        for (ScreenView* view : m_button.ScreenViews())
            viewsShownAtCapture += view->isVisible() ? 1 : 0;
    };
    // The first screen's picture, at twice its logical pixels; the second has none.
    m_access.picture = [&](int screen) {
        QPixmap picture(screen == 0 ? QSize(600, 400) : QSize());
        if (!picture.isNull())
            picture.fill(Qt::darkCyan);
        return picture;
    };
    // The capture and picture functions were added after the constructor had passed the access on,
    // so it is passed again.
    m_button.SetScreenAccess(m_access);
    Start(QPoint(10, 10));
    EXPECT_EQ(captures, 1);
    // The picture lies under the views at its screen's place and size, below the pipette panel.
    std::vector<QGraphicsPixmapItem*> pictures;
    for (QGraphicsItem* item : m_button.Scene()->items())
        if (auto* picture = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            pictures.push_back(picture);
    // The second screen's empty picture must not produce an item.
    ASSERT_EQ(pictures.size(), 1u);
    // The 600 by 400 picture is drawn at half size to fill its screen's 300 by 200.
    EXPECT_EQ(pictures[0]->sceneBoundingRect(), QRectF(0, 0, 300, 200));
    EXPECT_LT(pictures[0]->zValue(), m_button.Panel()->graphicsProxyWidget()->zValue());
    m_button.Discard();
    // Discard leaves the button checked, so it is unchecked by hand; otherwise the next start
    // would change nothing.
    m_button.setChecked(false);
    Start(QPoint(350, 10));
    EXPECT_EQ(captures, 2);
    EXPECT_EQ(viewsShownAtCapture, 0);
    m_button.Discard();
}

TEST_F(PipetteButtonTest, DiscardClosesWithoutEmittingOrUnchecking)
{
    QSignalSpy picked(&m_button, &PipetteButton::colorPicked);
    Start(QPoint(10, 10));
    m_button.Discard();
    // Discard takes effect at once, so there is no wait here. Events are processed only later, to
    // show that no signal follows.
    EXPECT_TRUE(m_button.ScreenViews().empty());
    EXPECT_EQ(m_button.Scene(), nullptr);
    EXPECT_TRUE(m_button.isChecked());
    QCoreApplication::processEvents();
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(PipetteButtonTest, WithoutThePermissionItUnchecksAndAsks)
{
    m_accessMissing = true;
    m_button.setChecked(true);
    // The button unchecks itself within the call, and permission is requested exactly once.
    EXPECT_FALSE(m_button.isChecked());
    EXPECT_TRUE(m_button.ScreenViews().empty());
    EXPECT_EQ(m_requests, 1);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
