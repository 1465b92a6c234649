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
