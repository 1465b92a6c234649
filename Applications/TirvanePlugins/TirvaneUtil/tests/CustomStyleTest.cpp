#include <TirvaneUtil/Utils/CustomStyle.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QObject>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

const char* BaseClass(QStyle* style)
{
    return static_cast<QProxyStyle*>(style)->baseStyle()->metaObject()->className();
}

TEST(CustomStyleTest, TheModeChoosesTheBaseStyleAndAnythingElseIsWindows)
{
    struct Case
    {
        int mode;
        const char* base;
    };
    for (const Case& c : {Case{1, "QFusionStyle"}, Case{2, "QWindowsStyle"}, Case{7, "QWindowsStyle"},
                          Case{-1, "QWindowsStyle"}}) {
        SCOPED_TRACE(c.mode);
        QObject owner;
        QStyle* style = CreateCustomStyle(&owner, static_cast<StyleMode>(c.mode));
        EXPECT_EQ(style->parent(), &owner);
        EXPECT_STREQ(BaseClass(style), c.base);
        EXPECT_EQ(style->styleHint(QStyle::SH_UnderlineShortcut), 0);
        EXPECT_EQ(style->styleHint(QStyle::SH_Slider_AbsoluteSetButtons), 1);
    }

    // Without a mode Qt's default style is the base; where there is no macOS style, Qt falls back to it too.
    for (StyleMode mode : {StyleMode::Default, StyleMode::Macintosh}) {
        const std::unique_ptr<QStyle> style(CreateCustomStyle(nullptr, mode));
        EXPECT_EQ(style->parent(), nullptr);
        EXPECT_STREQ(BaseClass(style.get()), QApplication::style()->metaObject()->className());
        EXPECT_EQ(style->styleHint(QStyle::SH_UnderlineShortcut), 0);
    }
}

TEST(CustomStyleTest, OtherHintsAreTheBaseStyles)
{
    const std::unique_ptr<QStyle> style(CreateCustomStyle(nullptr, StyleMode::Fusion));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StyleHint hint :
         {QStyle::SH_Slider_PageSetButtons, QStyle::SH_ScrollBar_LeftClickAbsolutePosition,
          QStyle::SH_Menu_SubMenuPopupDelay, QStyle::SH_ComboBox_Popup}) {
        EXPECT_EQ(style->styleHint(hint), fusion->styleHint(hint)) << hint;
    }
}

// A left click on the groove moves the handle straight to the click instead of paging towards it.
TEST(CustomStyleTest, AClickOnASliderGrooveJumpsToTheClick)
{
    const std::unique_ptr<QStyle> style(CreateCustomStyle(nullptr, StyleMode::Fusion));
    QSlider slider(Qt::Horizontal);
    slider.setStyle(style.get());
    slider.setRange(0, 100);
    slider.setPageStep(10);
    slider.setValue(0);
    slider.resize(400, 30);

    const QPoint click(300, 15);
    QMouseEvent press(QEvent::MouseButtonPress, click, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, click, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);

    EXPECT_NEAR(slider.value(), 75, 3);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
