// The border gallery's delegate in a shown list view: its three buttons, where they answer, the taller
// selected cell, tool tips, keys kept away from the selection and what a disabled gallery draws.
#include <TirvaneBorder/UI/BorderDelegate.h>

#include <Testing/GalleryDelegateFixture.h>

#include <QHelpEvent>
#include <QToolTip>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

// Drives the delegate through a shown list view and, where exact rectangles matter, through mouse
// events on hand-written cells. SetUp fills the model with 210 by 140 pictures and has the
// delegate's three button signals noted by name in events, which also receives "item N" when a row
// itself is reported. The tests compare that list with what a point should give, so its order
// counts as well as its content. The offsets of the button centres are measured from a cell's
// corners, so they follow the cell when a selection makes it taller.
class BorderDelegateTest : public Testing::GalleryDelegateFixture<BorderDelegate>
{
protected:
    void SetUp() override
    {
        Fill(QSize(210, 140));
        // Without spacing the rows lie directly under one another, so a row's top is the sum of
        // the heights above it.
        view.setSpacing(0);
        // The view is 30 pixels wider than the picture, which leaves a strip beside the tile that
        // the tests can look at and click.
        Show(QSize(240, 700), true);
        Note(&BorderDelegate::settingsClicked, "settings");
        Note(&BorderDelegate::applyClicked, "apply");
        Note(&BorderDelegate::cancelClicked, "cancel");
    }

    // The row's tile: its rectangle in the view, as wide as its picture.
    QRect Tile(int row) const
    {
        QRect tile = Cell(row);
        tile.setWidth(210);
        return tile;
    }

    // The settings area runs from 42 to 18 pixels left of the right edge and from 12 to 36 below
    // the top; its middle is 30 left and 24 down.
    static QPoint SettingsCentre(const QRect& cell) { return cell.topRight() + QPoint(-30, 24); }
    static QPoint ApplyCentre(const QRect& cell) { return QPoint(cell.left() + 50, cell.bottom() - 20); }
    static QPoint CancelCentre(const QRect& cell) { return QPoint(cell.right() - 57, cell.bottom() - 20); }
};

TEST_F(BorderDelegateTest, ButtonsOfTheSelectedCellReportTheirClicks)
{
    view.setCurrentIndex(model.index(0, 0));
    // The steps build on each other: the fifth selects row 1, and only then does the sixth find a
    // settings button there that answers without reporting the item first.
    const struct
    {
        int row;
        const char* where;
        std::vector<std::string> expected;
        int currentAfter;
    } cases[] = {
        {0, "settings", {"settings"}, 0}, {0, "apply", {"apply"}, 0},   {0, "cancel", {"cancel"}, 0},
        {0, "centre", {"item 0"}, 0},     {1, "centre", {"item 1"}, 1}, {1, "settings", {"settings"}, 1},
    };
    for (const auto& step : cases) {
        events.clear();
        // Read anew for each step, since a selection moves the rows: with row 0 selected, row 1
        // starts at 178, and once row 1 is selected it starts at 152.
        const QRect cell = Tile(step.row);
        const std::string where = step.where;
        Click(where == "settings" ? SettingsCentre(cell)
              : where == "apply"  ? ApplyCentre(cell)
              : where == "cancel" ? CancelCentre(cell)
                                  : cell.center());
        EXPECT_EQ(events, step.expected) << step.row << " " << where;
        EXPECT_EQ(view.currentIndex().row(), step.currentAfter);
    }
}

TEST_F(BorderDelegateTest, SettingsOfAnotherCellReportTheCellFirst)
{
    const QRect cell(0, 0, 210, 178);
    view.setCurrentIndex(model.index(0, 0));
    // Row 2 is not the current one, so its item has to be reported before the settings signal; a
    // receiver then opens the settings of the right row.
    PressAndRelease(cell, SettingsCentre(cell), 2, cell, SettingsCentre(cell), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"item 2", "settings"}));
}

TEST_F(BorderDelegateTest, AReleaseOnAnotherCellReportsThatCell)
{
    const QRect first(0, 0, 210, 178);
    // Lies directly under the first cell: its top is the first one's height of 178, and its own
    // height of 152 is that of a cell that is not selected.
    const QRect second(0, 178, 210, 152);
    for (const QPoint& releasePoint : {ApplyCentre(second), CancelCentre(second), second.center()}) {
        events.clear();
        // The press was on row 0's apply button, yet the row under the release decides, and even a
        // release on a button's place there counts as a plain click on the item.
        PressAndRelease(first, ApplyCentre(first), 0, second, releasePoint, 1);
        EXPECT_EQ(events, std::vector<std::string>{"item 1"});
    }
}

TEST_F(BorderDelegateTest, OtherButtonsAreTakenAndReportNothing)
{
    const QRect cell(0, 0, 210, 178);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // True means that the delegate has consumed the event, so the view does not go on to
        // handle it itself.
        EXPECT_TRUE(PressAndRelease(cell, ApplyCentre(cell), 0, cell, ApplyCentre(cell), 0, button));
        Click(Cell(1).center(), button);
    }
    EXPECT_TRUE(events.empty());
}

// Each area is checked at its outermost pixels and one pixel beyond them, where the click has to
// fall back to the item. The areas include both of their end pixels, so apply spans left to left +
// 101, which is 102 columns.
TEST_F(BorderDelegateTest, ButtonCornersAreInclusive)
{
    // Wide enough for the apply and cancel areas not to meet (on a 210 wide cell they share a column).
    model.item(0)->setData(QSize(300, 140), PREVIEW_SIZE_ROLE);
    // Starts away from the origin, so an area measured from the view's corner instead of the
    // cell's would miss. At 210 wide, apply would cover columns 0 to 101 and cancel 101 to 202,
    // both claiming column 101.
    const QRect cell(10, 20, 300, 178);
    const int left = cell.left();
    const int top = cell.top();
    const int right = cell.right();
    const int bottom = cell.bottom();
    const struct
    {
        QPoint point;
        const char* expected;
    } cases[] = {
        {{right - 42, top + 12}, "settings"},   {{right - 18, top + 36}, "settings"},
        {{right - 43, top + 12}, "item 0"},     {{right - 17, top + 36}, "item 0"},
        {{right - 18, top + 37}, "item 0"},     {{left, bottom - 32}, "apply"},
        {{left + 101, bottom - 7}, "apply"},    {{left + 102, bottom - 7}, "item 0"},
        {{left, bottom - 6}, "item 0"},         {{left, bottom - 33}, "item 0"},
        {{right - 108, bottom - 32}, "cancel"}, {{right - 7, bottom - 7}, "cancel"},
        {{right - 109, bottom - 32}, "item 0"}, {{right - 6, bottom - 7}, "item 0"},
    };
    for (const auto& step : cases) {
        events.clear();
        view.setCurrentIndex(model.index(0, 0));
        PressAndRelease(cell, step.point, 0, cell, step.point, 0);
        EXPECT_EQ(events, std::vector<std::string>{step.expected}) << step.point.x() << "," << step.point.y();
    }
}

TEST_F(BorderDelegateTest, TheSelectedCellHoldsTheButtonsBandAndTheLastHasNoGap)
{
    view.setCurrentIndex(model.index(1, 0));
    // Carries no selected state: the height has to follow the view's current index. A selected
    // cell adds 38 to the picture's 140, another adds 12, and the last adds nothing unless it is
    // selected.
    const QStyleOptionViewItem option;
    EXPECT_EQ(delegate->sizeHint(option, model.index(0, 0)), QSize(210, 152));
    EXPECT_EQ(delegate->sizeHint(option, model.index(1, 0)), QSize(210, 178));
    EXPECT_EQ(delegate->sizeHint(option, model.index(2, 0)), QSize(210, 140));
    view.setCurrentIndex(model.index(2, 0));
    EXPECT_EQ(delegate->sizeHint(option, model.index(1, 0)), QSize(210, 152));
    EXPECT_EQ(delegate->sizeHint(option, model.index(2, 0)), QSize(210, 178));
}

// The list view stretches its rows to its width, wider than the tiles: the selected tile's highlight and
// its buttons stay within the tile, and the view's background shows beside it as beside the other tiles.
TEST_F(BorderDelegateTest, TheSelectedTilesHighlightAndButtonsStayWithinTheTile)
{
    view.setStyleSheet(
        QStringLiteral("QListView { background: rgb(30, 30, 30); }"
                       "QListView::item:selected { background: rgb(60, 140, 230); }"));
    view.setCurrentIndex(model.index(0, 0));
    // Lets the view lay out the taller selected row and paint it before rectangles and pixels are
    // read.
    QApplication::processEvents();
    // The pixels compared below lie 4 to the right of the tile, at x = 213 for a tile that starts
    // at 0, so the row must reach past them.
    ASSERT_GT(Cell(0).width(), 215) << "the view is no wider than the tile";
    const QRect tile = Tile(0);
    const QImage grab = view.viewport()->grab().toImage();
    // Taken beside row 1, which is not selected, as the reference for the strip beside the
    // selected tile.
    const QColor beside = grab.pixelColor(tile.right() + 4, Cell(1).center().y());
    for (const int y : {tile.top() + 5, tile.center().y(), tile.bottom() - 2}) {
        EXPECT_TRUE(Near(grab.pixelColor(tile.right() + 4, y), beside))
            << "at " << y << ": " << grab.pixelColor(tile.right() + 4, y).name().toStdString();
    }
    // Two pixels from the corner is outside the cancel button, which stops 7 short of both edges,
    // so the plain highlight shows here.
    EXPECT_TRUE(Near(grab.pixelColor(tile.right() - 2, tile.bottom() - 2), QColor(60, 140, 230)));
    // The cancel button ends 7 pixels inside the tile's right edge.
    events.clear();
    Click(QPoint(tile.right() - 9, tile.bottom() - 20));
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    events.clear();
    // Outside the tile but still inside the stretched row: the click belongs to the item and not
    // to the button next to it.
    Click(QPoint(tile.right() + 2, tile.bottom() - 20));
    EXPECT_EQ(events, std::vector<std::string>{"item 0"});
}

TEST_F(BorderDelegateTest, KeysDoNotMoveTheSelection)
{
    view.setFocus();
    // The middle row has neighbours on both sides, so each of the keys would have somewhere to go.
    view.setCurrentIndex(model.index(1, 0));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(&view, key);
    EXPECT_EQ(view.currentIndex().row(), 1);
}

TEST_F(BorderDelegateTest, ApplyAndCancelAreasShowTipsForThreeSeconds)
{
    view.setCurrentIndex(model.index(0, 0));
    const QRect cell = Tile(0);
    const auto help = [&](const QPoint& point) {
        // The cursor is moved along with the event's point, because the delegate has a cursor
        // position of its own to consult through GetCursorPos.
        QCursor::setPos(view.viewport()->mapToGlobal(point));
        QStyleOptionViewItem option;
        option.rect = cell;
        option.state = QStyle::State_Enabled | QStyle::State_Selected;
        QHelpEvent event(QEvent::ToolTip, point, view.viewport()->mapToGlobal(point));
        return delegate->helpEvent(&event, &view, option, model.index(0, 0));
    };
    QCursor::setPos(view.viewport()->mapToGlobal(ApplyCentre(cell)));
    if (delegate->GetCursorPos() != ApplyCentre(cell))
        GTEST_SKIP() << "this platform does not move the cursor";
    EXPECT_TRUE(help(ApplyCentre(cell)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Apply"));
    // Still shown after 2.5 seconds and gone at most 1.5 seconds later, which brackets the three
    // seconds without depending on exact timing.
    QTest::qWait(2500);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Apply"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));

    EXPECT_TRUE(help(CancelCentre(cell)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Cancel"));
    // Away from the buttons the event is declined and the Cancel tip goes within a second, well
    // before its own time would have run out.
    EXPECT_FALSE(help(cell.center()));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
}

TEST_F(BorderDelegateTest, PreviewAndButtonsFollowTheState)
{
    // Parks the cursor below the last row, as the three rows end at 178 + 152 + 140 = 470, so no
    // cell is drawn as hovered.
    QCursor::setPos(view.mapToGlobal(QPoint(235, 695)));
    view.setCurrentIndex(model.index(0, 0));
    QApplication::processEvents();
    const QRect cell = Tile(0);
    // The picture's middle: the apply tick and the settings bar are white while enabled, grey while disabled.
    ExpectPicturesFollowTheState(cell.topLeft() + QPoint(20, 60),
                                 cell.topRight() + QPoint(-42 + 12, 12 + 12));
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
