// The magnetic lasso's one-time hint: its text and size, its place near the view's bottom-right
// corner, showing once ever through the preferences, nothing on a disabled view, no focus or mouse
// input, and hiding itself after 7 seconds.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoInfoToolTipWidget.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// The preferences key: the class name, the flag's name and the editing core's value constant.
std::string Key()
{
    return "Zelbor::Tirvane::TirvaneDrawingTools::LassoInfoToolTipWidget_lassoInfoTipDontShowAnymore" +
           DovizIded::Settings::VALUE;
}

struct TipStage : ::testing::Test
{
    TipStage()
    {
        GetApplication().GetSettingsManager()->SetBool(Key(), false);
        view.resize(800, 600);
        view.show();
    }

    QWidget view;
};

TEST_F(TipStage, ShowsOnceNearTheBottomRightCorner)
{
    auto* tip = new LassoInfoToolTipWidget(&view);
    EXPECT_EQ(tip->GetSettingsName(), "Zelbor::Tirvane::TirvaneDrawingTools::LassoInfoToolTipWidget");
    EXPECT_EQ(tip->findChild<QLabel*>("label")->text(),
              "To close the Lasso path, bring the cursor to the end circle");
    EXPECT_EQ(tip->objectName(), "LassoInfoToolTipWidget");
    EXPECT_EQ(tip->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(tip->WasShown());

    tip->show();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->WasShown());
    EXPECT_EQ(tip->size(), QSize(311, 84));
    const QPoint corner = view.mapToGlobal(QPoint(view.width(), view.height()));
    EXPECT_EQ(tip->geometry().bottomRight(), corner - QPoint(25, 25));
    EXPECT_TRUE(GetApplication().GetSettingsManager()->GetBool(Key(), false));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    // Shown once ever: a new hint on a later run stays hidden.
    tip->hide();
    tip->show();
    EXPECT_FALSE(tip->isVisible());
    LassoInfoToolTipWidget later(&view);
    EXPECT_TRUE(later.WasShown());
    later.show();
    EXPECT_FALSE(later.isVisible());
}

TEST_F(TipStage, DisabledViewShowsNothingAndKeepsItUnshown)
{
    LassoInfoToolTipWidget tip(&view);
    view.setEnabled(false);
    tip.show();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.WasShown());
    EXPECT_FALSE(GetApplication().GetSettingsManager()->GetBool(Key(), false));
    view.setEnabled(true);
    tip.show();
    EXPECT_TRUE(tip.isVisible());
}

TEST_F(TipStage, HidesItselfAfterSevenSeconds)
{
    LassoInfoToolTipWidget tip(&view);
    tip.show();
    ASSERT_TRUE(tip.isVisible());
    QTest::qWait(LassoInfoToolTipWidget::HIDE_AFTER_MS - 1000);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 3000));
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
