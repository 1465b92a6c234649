/*
 * Checks the styles that CreateCustomStyle() builds on top of a Qt base style. The mode decides
 * which base the proxy wraps, two style hints are answered by the proxy itself, and the other
 * hints tried here match the base. The slider and arrow tests look at the effect from outside: a
 * widget fed with mouse events, and icons compared image by image with those of a plain Fusion
 * style. A style made without a parent is held in a unique_ptr, while one made with a parent is
 * left to that parent to delete.
 */
#include <TirvaneUtil/Utils/CustomStyle.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

// The cast is unchecked, so the style passed in must really be a QProxyStyle. The returned text
// belongs to the class's meta-object and must not be freed.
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
        // The hint is a set of mouse buttons, and 1 is Qt::LeftButton alone.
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
    // setStyle() does not take ownership, so the style is declared before the slider and outlives
    // it.
    slider.setStyle(style.get());
    slider.setRange(0, 100);
    // A page step of 10 keeps paging apart from jumping: from 0, one page would end at 10, far
    // from the expected 75.
    slider.setPageStep(10);
    slider.setValue(0);
    slider.resize(400, 30);

    const QPoint click(300, 15);
    QMouseEvent press(QEvent::MouseButtonPress, click, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, click, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);

    // The click at 300 of 400 pixels asks for about 75 of 100; the leeway of 3 covers the handle's
    // width, which shortens the way it can travel.
    EXPECT_NEAR(slider.value(), 75, 3);
}

// The tool-bar extension arrows, made when first asked for, are the base style's own pictures; a request
// with a style option still goes to the base style at once.
TEST(CustomStyleTest, ExtensionArrowsAreTheBaseStylesPictures)
{
    const std::unique_ptr<QStyle> style(CreateCustomStyle(nullptr, StyleMode::Fusion));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(icon);
        const QIcon made = style->standardIcon(icon);
        const QIcon expected = fusion->standardIcon(icon);
        ASSERT_FALSE(made.isNull());
        EXPECT_EQ(made.availableSizes(), expected.availableSizes());
        const QIcon copy = made;
        for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
            EXPECT_EQ(made.actualSize(size), expected.actualSize(size));
            EXPECT_EQ(copy.pixmap(size).toImage(), expected.pixmap(size).toImage());
        }
        QStyleOption option;
        EXPECT_EQ(style->standardIcon(icon, &option).pixmap(16).toImage(), expected.pixmap(16).toImage());
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
