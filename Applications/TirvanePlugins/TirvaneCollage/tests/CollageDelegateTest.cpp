// The layout gallery's delegate in a shown list view: which clicks reach the panel, where the settings
// button answers, the keyboard kept away from the selection, and what a disabled gallery draws.
#include <TirvaneCollage/UI/CollageDelegate.h>

#include <Testing/GalleryDelegateFixture.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

class CollageDelegateTest : public Testing::GalleryDelegateFixture<CollageDelegate>
{
protected:
    void SetUp() override
    {
        Fill(QSize(102, 102));
        view.setViewMode(QListView::IconMode);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        view.setSpacing(6);
        view.setMovement(QListView::Static);
        Show(QSize(400, 300), false);
        Note(&CollageDelegate::settingsClicked, "settings");
    }

    static QPoint SettingsCentre(const QRect& cell) { return cell.topRight() + QPoint(-18, 18); }

    // A press and a release on row 0's cell at that rectangle.
    bool PressAndRelease(const QRect& cell, const QPoint& point, Qt::MouseButton button)
    {
        return GalleryDelegateFixture::PressAndRelease(cell, point, 0, cell, point, 0, button);
    }
};

TEST_F(CollageDelegateTest, ClicksReportTheCellBeforeTheSettingsOfAnotherCell)
{
    view.setCurrentIndex(model.index(0, 0));
    const struct
    {
        int row;
        bool onSettings;
        std::vector<std::string> expected;
    } cases[] = {
        {0, true, {"settings"}}, {1, true, {"item 1", "settings"}},
        {1, true, {"settings"}}, {2, false, {"item 2"}},
        {2, false, {"item 2"}},
    };
    for (const auto& step : cases) {
        events.clear();
        const QRect cell = Cell(step.row);
        Click(step.onSettings ? SettingsCentre(cell) : cell.center());
        EXPECT_EQ(events, step.expected) << "row " << step.row << (step.onSettings ? " settings" : " centre");
        EXPECT_EQ(view.currentIndex().row(), step.row);
    }
}

TEST_F(CollageDelegateTest, OtherButtonsAreTakenAndReportNothing)
{
    view.setCurrentIndex(model.index(0, 0));
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        EXPECT_TRUE(PressAndRelease(Cell(1), SettingsCentre(Cell(1)), button));
        Click(Cell(1).center(), button);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(view.currentIndex().row(), 0);
}

TEST_F(CollageDelegateTest, SettingsButtonCornersAreInclusive)
{
    const QRect cell(10, 20, 102, 102);
    const int right = cell.right();
    const int top = cell.top();
    const struct
    {
        QPoint point;
        bool onSettings;
    } cases[] = {
        {{right - 30, top + 6}, true},  {{right - 6, top + 30}, true},  {{right - 31, top + 6}, false},
        {{right - 30, top + 5}, false}, {{right - 5, top + 30}, false}, {{right - 6, top + 31}, false},
        {{right - 18, top + 18}, true}, {cell.center(), false},
    };
    for (const auto& step : cases) {
        events.clear();
        // The current index stays the view's, so a settings release of row 0 reports only the settings.
        view.setCurrentIndex(model.index(0, 0));
        PressAndRelease(cell, step.point, Qt::LeftButton);
        EXPECT_EQ(events,
                  step.onSettings ? std::vector<std::string>{"settings"} : std::vector<std::string>{"item 0"})
            << step.point.x() << "," << step.point.y();
    }
}

TEST_F(CollageDelegateTest, KeysDoNotMoveTheSelection)
{
    view.setFocus();
    view.setCurrentIndex(model.index(1, 0));
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(&view, key);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(CollageDelegateTest, CellsTakeThePreviewSize)
{
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), model.index(0, 0)), QSize(102, 102));
    model.item(1)->setData(QSize(80, 60), PREVIEW_SIZE_ROLE);
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), model.index(1, 0)), QSize(80, 60));
}

TEST_F(CollageDelegateTest, PreviewAndSettingsPictureFollowTheState)
{
    QCursor::setPos(view.mapToGlobal(QPoint(390, 290)));
    view.setCurrentIndex(model.index(0, 0));
    // On the settings picture's middle bar: white while enabled, grey while disabled. An unselected cell
    // shows no button.
    ExpectPicturesFollowTheState(Cell(0).topLeft() + QPoint(20, 80),
                                 Cell(0).topRight() + QPoint(-30 + 12, 6 + 12),
                                 {Cell(1).topRight() + QPoint(-18, 18)});
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
