#include <QtBridge/Widgets/StyledPalette.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace Zelbor {
namespace Util {
namespace {

// A widget whose wish for a size changes without it telling its layout.
class QuietlyResizingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return wish; }
    QSize wish{40, 20};
};

QColor TextColor(const QLabel& label)
{
    return label.palette().color(label.foregroundRole());
}

TEST(ApplyWidgetStyleTest, StyleSheetRulesFollowThePropertyAtOnce)
{
    QWidget panel;
    panel.setStyleSheet(
        QStringLiteral("QLabel[styleTag=\"alert\"] { color: #ff0000; }"
                       "QWidget[mode=\"dark\"] QLabel#caption { color: #0000ff; }"));
    auto* label = new QLabel(QStringLiteral("text"), &panel);
    auto* caption = new QLabel(QStringLiteral("caption"), &panel);
    caption->setObjectName(QStringLiteral("caption"));
    panel.ensurePolished();
    const QColor plain = TextColor(*label);
    ASSERT_NE(plain, QColor(0xff, 0, 0));
    ASSERT_NE(TextColor(*caption), QColor(0, 0, 0xff));

    ApplyWidgetStyle(label, QStringLiteral("alert"), "styleTag");
    EXPECT_EQ(GetWidgetStyle(label, "styleTag"), QStringLiteral("alert"));
    EXPECT_EQ(TextColor(*label), QColor(0xff, 0, 0));

    // A rule on an ancestor's property reaches the descendants.
    ApplyWidgetStyle(&panel, QStringLiteral("dark"), "mode");
    EXPECT_EQ(TextColor(*caption), QColor(0, 0, 0xff));

    ApplyWidgetStyle(label, QString(), "styleTag");
    EXPECT_EQ(TextColor(*label), plain);

    EXPECT_TRUE(GetWidgetStyle(label, "unset").isEmpty());
    EXPECT_TRUE(GetWidgetStyle(nullptr, "styleTag").isEmpty());
    ApplyWidgetStyle(nullptr, QStringLiteral("alert"), "styleTag");
}

// Puts the application palette back after a test.
class StyledPaletteTest : public ::testing::Test
{
protected:
    void TearDown() override { QApplication::setPalette(m_saved); }

    const QPalette m_saved = QApplication::palette();
};

TEST_F(StyledPaletteTest, PolishingCarriesTheStyleSheetColoursIntoTheApplicationPalette)
{
    const QColor highlight(0x12, 0x34, 0x56);
    const QColor disabledText(0x65, 0x43, 0x21);
    ASSERT_NE(m_saved.color(QPalette::Active, QPalette::Highlight), highlight);
    {
        StyledPalette palette;
        palette.setStyleSheet(QStringLiteral(
            "Zelbor--Util--StyledPalette { qproperty-highlight: #123456; qproperty-disabledText: "
            "#654321; }"));
        palette.ensurePolished();
    }
    const QPalette now = QApplication::palette();
    EXPECT_EQ(now.color(QPalette::Active, QPalette::Highlight), highlight);
    EXPECT_EQ(now.color(QPalette::Inactive, QPalette::Highlight), highlight);
    EXPECT_EQ(now.color(QPalette::Disabled, QPalette::Highlight), highlight);
    EXPECT_EQ(now.color(QPalette::Disabled, QPalette::Text), disabledText);
    // Colours the style sheet does not give stay.
    EXPECT_EQ(now.color(QPalette::Active, QPalette::Text), m_saved.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(now.color(QPalette::Active, QPalette::Window),
              m_saved.color(QPalette::Active, QPalette::Window));
}

TEST(ForgetMeasuredSizesTest, LayoutsDeepInsideMeasureAnewAndANullWidgetIsIgnored)
{
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(&window);
    outer->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* part = new QuietlyResizingWidget(panel);
    inner->addWidget(part);
    ASSERT_EQ(outer->sizeHint(), QSize(40, 20));

    part->wish = QSize(90, 30);
    ASSERT_EQ(outer->sizeHint(), QSize(40, 20));  // the sizes kept
    ForgetMeasuredSizes(&window);
    EXPECT_EQ(inner->sizeHint(), QSize(90, 30));
    EXPECT_EQ(outer->sizeHint(), QSize(90, 30));

    ForgetMeasuredSizes(nullptr);
}

// A pop-up of a given size, asked for at a point, comes out inside the area, moved as little as it can.
TEST(PlaceInsideTest, ARectangleIsMovedTheLeastIntoTheArea)
{
    const QRect window(100, 50, 800, 600);
    const struct
    {
        QRect asked;
        QPoint placed;
    } cases[] = {
        {{300, 200, 200, 100}, {300, 200}},  // inside already
        {{850, 200, 200, 100}, {700, 200}},  // past the right edge
        {{300, 620, 200, 100}, {300, 550}},  // past the bottom
        {{20, 10, 200, 100}, {100, 50}},     // before the start on both axes
        {{850, 620, 200, 100}, {700, 550}},  // past the right and bottom corner
        {{300, 200, 900, 700}, {100, 50}},   // larger than the area: starts at its start
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PlaceInside(entry.asked, window), entry.placed)
            << entry.asked.x() << "," << entry.asked.y() << " " << entry.asked.width() << "x"
            << entry.asked.height();
    }
}

// A scroll area whose content is taller than the area keeps the whole content width beside its scroll bar,
// also after the content grows wider; nothing is hidden under the bar.
TEST(ReserveScrollBarWidthTest, TheContentIsWhollyBesideTheScrollBar)
{
    QWidget panel;
    auto* outer = new QVBoxLayout(&panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(&panel);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(area);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    std::vector<QuietlyResizingWidget*> parts;
    for (int row = 0; row < 30; ++row) {
        parts.push_back(new QuietlyResizingWidget(content));
        parts.back()->setMinimumSize(150, 20);
        rows->addWidget(parts.back());
    }
    area->setWidget(content);
    ReserveScrollBarWidth(area);
    ReserveScrollBarWidth(nullptr);

    const auto check = [&](const char* when) {
        // The panel as narrow as its layout lets it, and low enough for the scroll bar to show.
        panel.resize(panel.minimumSizeHint().width(), 200);
        QApplication::processEvents();
        ASSERT_TRUE(area->verticalScrollBar()->isVisible()) << when;
        EXPECT_GE(area->viewport()->width(), content->minimumSizeHint().width()) << when;
        EXPECT_GE(area->viewport()->width(), content->sizeHint().width()) << when;
    };
    panel.show();
    check("at first");
    parts.front()->setMinimumWidth(260);
    QApplication::processEvents();
    check("after the content grew wider");
}

// The list of a combo box opens right under the box, lined up with its left edge; near the screen's
// bottom, right above it.
// A pop-up goes under or above its opener, lined up with its left or right edge, and inside the room:
// at the room's edges it turns to the other side or is pushed back in.
TEST(PlacePopupTest, APopUpOpensBesideItsOpenerInsideTheRoom)
{
    const QRect room(0, 0, 1600, 900);
    const struct
    {
        const char* where;
        QRect anchor;
        Qt::Edge side;
        Qt::Alignment align;
        QPoint placed;
    } cases[] = {
        {"under, right edges lined up", {700, 100, 40, 20}, Qt::BottomEdge, Qt::AlignRight, {240, 120}},
        {"under, left edges lined up", {700, 100, 40, 20}, Qt::BottomEdge, Qt::AlignLeft, {700, 120}},
        {"above", {700, 600, 40, 20}, Qt::TopEdge, Qt::AlignRight, {240, 200}},
        {"no room under: above", {700, 600, 40, 20}, Qt::BottomEdge, Qt::AlignRight, {240, 200}},
        {"no room above: under", {700, 100, 40, 20}, Qt::TopEdge, Qt::AlignRight, {240, 120}},
        {"at the screen's right edge", {1565, 100, 30, 20}, Qt::BottomEdge, Qt::AlignLeft, {1100, 120}},
        {"at the screen's left edge", {10, 100, 30, 20}, Qt::BottomEdge, Qt::AlignRight, {0, 120}},
        {"room on neither side: pushed in", {700, 380, 40, 140}, Qt::BottomEdge, Qt::AlignRight, {240, 500}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PlacePopup(entry.anchor, QSize(500, 400), entry.side, entry.align, room), entry.placed)
            << entry.where;
    }
}

// The room of a pop-up that belongs to its window is the window's part on the screen; a pop-up too wide
// or too tall for that part may take the screen's whole width or height; a list may take the screen.
TEST(PlacePopupTest, TheRoomIsTheWindowsPartOnTheScreen)
{
    QWidget window;
    auto* opener = new QWidget(&window);
    opener->setGeometry(10, 10, 30, 20);
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    // The window reaches 300 pixels past the screen's right edge.
    window.setGeometry(screen.right() + 1 - 200, screen.top() + 50, 500, 300);
    QApplication::processEvents();
    const QRect frame = window.geometry();
    const QRect onScreen = frame.intersected(screen);
    ASSERT_FALSE(onScreen.isEmpty());
    EXPECT_EQ(PopupRoom(opener, QSize(100, 100), true), onScreen);
    EXPECT_EQ(PopupRoom(opener, QSize(300, 100), true),
              QRect(screen.left(), onScreen.top(), screen.width(), onScreen.height()));
    EXPECT_EQ(PopupRoom(opener, QSize(100, 500), true),
              QRect(onScreen.left(), screen.top(), onScreen.width(), screen.height()));
    EXPECT_EQ(PopupRoom(opener, QSize(100, 100), false), screen);
    EXPECT_EQ(PopupRoom(nullptr, QSize(100, 100), true), QRect());
}

TEST(OpenListBelowTest, TheListOpensUnderTheBoxOrAboveItAtTheScreensBottom)
{
    for (const int boxTop : {120, 360}) {
        QWidget window;
        window.setGeometry(200, 150, 500, 400);
        auto* box = new QComboBox(&window);
        for (int item = 0; item < 5; ++item)
            box->addItem(QStringLiteral("Format %1").arg(item));
        box->setCurrentIndex(3);
        box->setGeometry(40, boxTop, 160, 24);
        OpenListBelow(box);
        OpenListBelow(nullptr);
        window.show();
        QApplication::processEvents();

        box->showPopup();
        QApplication::processEvents();
        QWidget* list = box->view()->window();
        ASSERT_TRUE(list->isVisible());
        const QRect boxRect(box->mapToGlobal(QPoint()), box->size());
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_EQ(list->geometry().left(), boxRect.left()) << boxTop;
        if (boxRect.bottom() + list->height() <= screen.bottom()) {
            EXPECT_EQ(list->geometry().top(), boxRect.bottom() + 1) << boxTop;
        } else {
            EXPECT_EQ(list->geometry().bottom(), boxRect.top() - 1) << boxTop;
        }
        box->hidePopup();
    }
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
