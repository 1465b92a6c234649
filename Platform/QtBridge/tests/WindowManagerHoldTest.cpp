#include <QtBridge/Widgets/WindowManagerHold.h>

#include <gtest/gtest.h>
#include <QDialog>
#include <QGuiApplication>

namespace Zelbor {
namespace Util {
namespace {

// The tests run without an X server: a hold must then leave everything as it is, however it is nested,
// and a modal dialog hidden under it closes as usual.
TEST(WindowManagerHoldTest, OutsideX11NothingIsHeld)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    {
        const WindowManagerHold outer;
        EXPECT_FALSE(outer.Holds());
        {
            const WindowManagerHold inner;
            EXPECT_FALSE(inner.Holds());
        }
    }
    const WindowManagerHold after;
    EXPECT_FALSE(after.Holds());
}

TEST(WindowManagerHoldTest, ModalDialogHiddenUnderHoldCloses)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    {
        const WindowManagerHold hold;
        dialog.hide();
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
