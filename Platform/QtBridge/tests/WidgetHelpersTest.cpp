#include <QtBridge/Widgets/StyledPalette.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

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

}  // namespace
}  // namespace Util
}  // namespace Zelbor
