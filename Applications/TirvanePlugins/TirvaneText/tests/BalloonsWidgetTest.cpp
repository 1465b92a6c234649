// The balloon gallery: its grid of presets, what a click asks for, and the popup it closes.
#include <TirvaneText/IBalloonsPath.h>
#include <TirvaneText/UI/BalloonsWidget.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// Puts the gallery inside a real popup window, so that the tests can see it close and reopen. The
// frame is the gallery's Qt parent and deletes it, so the raw pointer needs no cleanup.
struct Popup
{
    Popup() : frame(nullptr, Qt::Popup)
    {
        auto* layout = new QVBoxLayout(&frame);
        gallery = new BalloonsWidget(&frame);
        layout->addWidget(gallery);
    }
    // Finds the group by its object name, as it is a private child; null if the name no longer
    // matches.
    QButtonGroup* Group() const
    {
        return gallery->findChild<QButtonGroup*>(BalloonsWidget::BUTTON_GROUP_NAME);
    }
    QWidget frame;
    BalloonsWidget* gallery = nullptr;
};

TEST(BalloonsWidgetTest, FiveRowsOfThreePresetsInPresetOrder)
{
    Popup popup;
    QButtonGroup* group = popup.Group();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->buttons().size(), 15);
    auto* grid = popup.gallery->findChild<QWidget*>(QStringLiteral("content"))->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->columnCount(), 3);
    for (int i = 0; i < 15; ++i) {
        // Presets fill the grid row by row: index 7 lands in row 7 / 3 = 2, column 7 % 3 = 1. The
        // order of PRESET_NAMES thus decides where each button stands.
        auto* button = qobject_cast<QToolButton*>(grid->itemAtPosition(i / 3, i % 3)->widget());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName().toStdString(),
                  IBalloonsPath::PRESET_NAMES[static_cast<std::size_t>(i)]);
        EXPECT_EQ(button->iconSize(), QSize(60, 60));
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST(BalloonsWidgetTest, EveryClickAsksForItsPresetAndReopeningMarksNone)
{
    Popup popup;
    popup.frame.show();
    QSignalSpy asked(popup.gallery, &BalloonsWidget::balloonChanged);
    auto* heart = popup.gallery->findChild<QToolButton*>(QStringLiteral("heart"));
    heart->click();
    // The second click on the same preset must ask again, so a request may not depend on the
    // button's checked state having changed.
    heart->click();
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(1).at(0).toString(), QStringLiteral("heart"));
    // Marks the button by hand, which emits no clicked signal, so that reopening has a mark to
    // clear.
    heart->setChecked(true);
    popup.frame.hide();
    popup.frame.show();
    EXPECT_EQ(popup.Group()->checkedButton(), nullptr);
}

TEST(BalloonsWidgetTest, OkAndCloseOnlyCloseThePopup)
{
    for (const char* name : {"okButton", "closeButton"}) {
        SCOPED_TRACE(name);
        // A new popup for each button, since the click closes the one it is in.
        Popup popup;
        popup.frame.show();
        QSignalSpy asked(popup.gallery, &BalloonsWidget::balloonChanged);
        popup.gallery->findChild<QToolButton*>(QString::fromLatin1(name))->click();
        EXPECT_FALSE(popup.frame.isVisible());
        EXPECT_EQ(asked.count(), 0);
    }
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
