#include <QtBridge/Widgets/ModalHideHold.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

namespace Zelbor {
namespace Util {
namespace {

// The hold installed on the application, as the program installs it.
class ModalHideHoldTest : public ::testing::Test
{
protected:
    void SetUp() override { qApp->installEventFilter(&hold); }
    void TearDown() override { qApp->removeEventFilter(&hold); }

    // Whether the hold was kept at the moment the dialog's window was told it is hidden (right before Qt
    // hides it on the screen); the hiding is what the function given does.
    template <typename Hide>
    bool HeldWhileHiding(QDialog& dialog, Hide hide)
    {
        bool held = false;
        QObject::connect(dialog.windowHandle(), &QWindow::visibleChanged, &dialog, [&](bool visible) {
            if (!visible)
                held = hold.Holding();
        });
        hide();
        return held;
    }

    ModalHideHold hold;
};

// Every way a dialog goes: the hold covers the hide of a modal one only, and is let go right after it.
TEST_F(ModalHideHoldTest, HoldsWhileAModalWindowHidesOnly)
{
    struct Case
    {
        const char* name;
        Qt::WindowModality modality;
        bool held;
    };
    const Case cases[] = {{"application modal", Qt::ApplicationModal, true},
                          {"window modal", Qt::WindowModal, true},
                          {"not modal", Qt::NonModal, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QDialog dialog;
        dialog.setWindowModality(each.modality);
        dialog.show();
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(HeldWhileHiding(dialog, [&] { dialog.hide(); }), each.held);
        EXPECT_FALSE(hold.Holding());
        EXPECT_FALSE(dialog.isVisible());
    }
}

// A dialog run with exec and closed from its own loop, then shown and closed again: each hide is held,
// and the dialog leaves no modal window behind.
TEST_F(ModalHideHoldTest, DialogRunTwiceIsHeldEachTime)
{
    QDialog dialog;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        bool held = false;
        QTimer::singleShot(0, &dialog, [&] { held = HeldWhileHiding(dialog, [&] { dialog.accept(); }); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_TRUE(held);
        EXPECT_FALSE(hold.Holding());
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    }
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
