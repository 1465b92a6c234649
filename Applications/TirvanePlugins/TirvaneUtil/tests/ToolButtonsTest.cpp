/*
 * Tests two tool buttons: one that paints preview pixmaps into a grid of cells, and one that
 * offers a drop-down of choices. The first is rendered into an image and judged by single pixels
 * at the cell borders. The second is fed plain buttons whose dynamic properties carry their mode
 * and receive their position mark, so the tests read the menu's state back from the buttons, its
 * face and the layout of its drop-down.
 */
#include <TirvaneUtil/UI/ToolButtonWithImage.h>
#include <TirvaneUtil/UI/ToolButtonWithMenu.h>

#include "TirvaneUtilTestEnvironment.h"

#include <TirvanePluginsInt/PropertyConstants.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QToolButton>
#include <QVariant>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Paints the widget without showing it. The image is filled first because a new QImage has
// undefined pixels, which could by chance match a tested colour.
QImage Rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

QPixmap Filled(int width, int height, const QColor& color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

TEST(ToolButtonWithImageTest, PreviewsSitInTheirGridCells)
{
    ToolButtonWithImage button;
    button.resize(100, 60);
    button.SetupGrid(2, 3, QMargins(), 2);
    // Two rows and three columns with a spacing of 2: (100 - 2 * 2) / 3 = 32 wide and (60 - 2) / 2
    // = 29 high.
    EXPECT_EQ(button.GetPreviewSize(), QSize(32, 29));

    button.SetPaintBeforeStyling(false);
    button.SetPreview(Filled(32, 29, Qt::red), 1, 2);
    const QImage image = Rendered(button);
    // Row 1, column 2 starts at x = 2 * (32 + 2) = 68 and y = 1 * (29 + 2) = 31, and ends at (99,
    // 59). The pixels at x 67 and y 30 lie in the spacing and must stay free of red.
    EXPECT_EQ(image.pixelColor(68, 31), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 59), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(67, 31), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(68, 30), QColor(Qt::red));
}

TEST(ToolButtonWithImageTest, ScalingPaintsFromTheStoredOriginalEachTime)
{
    ToolButtonWithImage button;
    button.resize(100, 60);
    button.SetupGrid(1, 1, QMargins(), 0);
    button.SetPaintBeforeStyling(false);
    button.SetAutoScalePreview(true);
    button.SetPreview(Filled(10, 10, Qt::green), 0, 0);
    // The corner pixel is green only if the 10 by 10 pixmap was stretched over the whole 100 by 60
    // cell; the second round shows that painting again gives the same result.
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        const QImage image = Rendered(button);
        EXPECT_EQ(image.pixelColor(99, 59), QColor(Qt::green));
    }
}

class ToolButtonWithMenuTest : public ::testing::Test
{
protected:
    // Makes a button without a parent. The menu takes it over in AddButton, and RemoveButton hands
    // it back without a parent, to be deleted by the caller.
    QToolButton* Choice(const char* mode)
    {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(mode));
        button->setProperty(PropertyConstants::MODE, QString::fromLatin1(mode));
        return button;
    }
    // Lists the position marks in the menu's button order; a button without a mark yields an empty
    // string.
    std::vector<std::string> Orders() const
    {
        std::vector<std::string> orders;
        for (const auto& button : m_menu.Buttons())
            orders.push_back(button->property(PropertyConstants::ORDER).toString().toStdString());
        return orders;
    }

    ToolButtonWithMenu m_menu;
};

TEST_F(ToolButtonWithMenuTest, TheEndsOfTheDropDownAreMarked)
{
    auto* lasso = Choice("lasso");
    m_menu.AddButton(lasso, false);
    // A lone choice is both ends at once, and as the first one added it also becomes the current
    // mode, which the face repeats in its own property.
    EXPECT_EQ(Orders(), (std::vector<std::string>{"firstlast"}));
    EXPECT_EQ(m_menu.GetCurrentMode(), "lasso");
    auto* content = m_menu.findChild<QWidget*>(QStringLiteral("content"));
    EXPECT_EQ(content->property(PropertyConstants::MODE).toString(), QStringLiteral("lasso"));

    struct Step
    {
        const char* mode;
        bool first;
        std::vector<std::string> orders;
    };
    // The steps build on each other: rectangle goes behind lasso, then ellipse goes to the front,
    // giving ellipse, lasso, rectangle. Lasso thereby loses its "first" mark.
    const Step steps[] = {
        {"rectangle", false, {"first", "last"}},
        {"ellipse", true, {"first", "", "last"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        m_menu.AddButton(Choice(step.mode), step.first);
        EXPECT_EQ(Orders(), step.orders);
    }

    // Removing the current choice makes the first remaining one current; the removed one is unmarked.
    m_menu.RemoveButton(QPointer<QAbstractButton>(lasso));
    EXPECT_EQ(Orders(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(m_menu.GetCurrentMode(), "ellipse");
    EXPECT_EQ(lasso->property(PropertyConstants::ORDER).toString(), QString());
    EXPECT_EQ(lasso->parent(), nullptr);
    // Removing a button that is no longer in the menu changes nothing.
    m_menu.RemoveButton(QPointer<QAbstractButton>(lasso));
    EXPECT_EQ(m_menu.Buttons().size(), 2u);
    // Nothing owns the removed button any more, so the test has to delete it.
    delete lasso;

    // A new direction keeps the order.
    m_menu.SetMenuDirection(Horizontal);
    EXPECT_EQ(m_menu.DropDown()->layout()->itemAt(0)->widget()->objectName(), QStringLiteral("ellipse"));
    EXPECT_EQ(m_menu.DropDown()->layout()->itemAt(1)->widget()->objectName(), QStringLiteral("rectangle"));
}

// A choice without a tip gets its "tooltip" text; one whose tip was translated elsewhere (a tool sent to the
// tool bar's drop-down) keeps it rather than showing the untranslated source. A fixed face text is the
// face's tip.
TEST_F(ToolButtonWithMenuTest, ChoicesKeepTheTipsTheyBringAndAFixedFaceNamesItself)
{
    auto* plain = Choice("lasso");
    plain->setProperty(PropertyConstants::TOOLTIP, QStringLiteral("Lasso selection"));
    auto* tool = Choice("collage");
    tool->setProperty(PropertyConstants::TOOLTIP, QStringLiteral("collage"));
    tool->setToolTip(QStringLiteral("Collage"));
    m_menu.AddButton(plain, false);
    m_menu.AddButton(tool, false);
    auto* content = m_menu.findChild<QWidget*>(QStringLiteral("content"));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Lasso selection"));
    EXPECT_EQ(tool->toolTip(), QStringLiteral("Collage"));
    // The face shows the tip of the current choice, here the one added first.
    EXPECT_EQ(content->toolTip(), QStringLiteral("Lasso selection"));

    // A fixed face text replaces only the face's tip; the choices keep theirs.
    m_menu.SetFaceText(QStringLiteral("More"));
    EXPECT_EQ(content->toolTip(), QStringLiteral("More"));
    EXPECT_EQ(tool->toolTip(), QStringLiteral("Collage"));
}

TEST_F(ToolButtonWithMenuTest, TheDropDownOpensBelowTheButtonShiftedSidewaysByTheOffset)
{
    auto* choice = Choice("wave");
    // A fixed size makes the drop-down exactly 80 by 100, so its position can be worked out.
    choice->setFixedSize(80, 100);
    m_menu.AddButton(choice, false);
    m_menu.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The expected position follows from this: the middle is at x 200 + 20 = 220, a centred
    // drop-down starts at 220 - 40 = 180, and the offset moves it to 170. Its top is the button's
    // lower edge, 50 + 30 = 80, without the offset's 15.
    m_menu.setGeometry(200, 50, 40, 30);
    m_menu.show();
    m_menu.SetPosition(ToolButtonWithMenu::Below);
    m_menu.offset = QPoint(-10, 15);
    // Without a frame the platform places the drop-down exactly where it is moved.
    m_menu.DropDown()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_menu.ShowDropDown();
    EXPECT_TRUE(m_menu.DropDown()->isVisible());
    // If the platform had put the button elsewhere, the absolute position checked next would mean
    // nothing, so the test stops here.
    ASSERT_EQ(m_menu.mapToGlobal(QPoint(0, 0)), QPoint(200, 50));
    // Shifted sideways; upwards the offset would lay the drop-down over its button: it starts under it.
    EXPECT_EQ(m_menu.DropDown()->pos(), QPoint(170, 80));
    EXPECT_EQ(m_menu.DropDown()->size(), QSize(80, 100));
    // The current choice is marked as checked while the drop-down is open, and hiding it clears
    // the mark. The property holds text, not a bool.
    EXPECT_EQ(choice->property("stateChecked").toString(), QStringLiteral("true"));
    m_menu.DropDown()->hide();
    EXPECT_EQ(choice->property("stateChecked").toString(), QStringLiteral("false"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
