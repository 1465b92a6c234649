/*
 * Exercises two kinds of tip: a floating one placed at a point and hidden by user input, and one
 * that sits in its parent's layout and goes away by timer or when the workspace is reset. Showing,
 * hiding and deletion partly depend on the event loop, so the tests wait on conditions or deliver
 * posted events themselves.
 */
#include <TirvaneUtil/UI/DropDownTip.h>
#include <TirvaneUtil/UI/ToolTipWidget.h>

#include "BusProbe.h"
#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::WaitFor;

TEST(ToolTipWidgetTest, TheClipPointDecidesWhichPartOfTheTipIsPlaced)
{
    struct Case
    {
        ToolTipWidget::ClipPoint clip;
        int left;
    };
    // With a width of 120 and the point at x 500, the tip's right edge, centre or left edge lands
    // on the point: 500 - 120 = 380, 500 - 60 = 440, or 500.
    for (const Case& c : {Case{ToolTipWidget::ClipRight, 380}, Case{ToolTipWidget::ClipCenter, 440},
                          Case{ToolTipWidget::ClipLeft, 500}}) {
        SCOPED_TRACE(c.left);
        ToolTipWidget tip;
        tip.setFixedWidth(120);
        tip.Show(QPoint(500, 70), QStringLiteral("tip"), 60000, false, c.clip);
        EXPECT_EQ(tip.text(), QStringLiteral("tip"));
        ASSERT_TRUE(WaitFor([&] { return tip.isVisible(); }));
        EXPECT_EQ(tip.pos(), QPoint(c.left, 70));
    }
}

TEST(ToolTipWidgetTest, AKeyClickOrWheelAnywhereHidesTheTip)
{
    QWidget elsewhere;
    elsewhere.resize(50, 50);
    elsewhere.show();
    // Each input goes to an unrelated widget, so the tip has to notice events that are not
    // addressed to it.
    const std::function<void()> inputs[] = {
        [&] { Testing::SendKey(&elsewhere, Qt::Key_A, QStringLiteral("a")); },
        [&] { Testing::Click(&elsewhere); },
        [&] { Testing::SendWheel(&elsewhere); },
    };
    for (const auto& input : inputs) {
        ToolTipWidget tip;
        tip.Show(QPoint(10, 10), QStringLiteral("tip"), 60000, false);
        // Without this wait the later check could pass on a tip that had never appeared.
        ASSERT_TRUE(WaitFor([&] { return tip.isVisible(); }));
        input();
        EXPECT_FALSE(tip.isVisible());
    }
}

TEST(DropDownTipTest, OneStretchAtMostAndTheTipGoesWithTheDocument)
{
    QWidget area;
    auto* layout = new QVBoxLayout(&area);
    // The QPointer turns null when the tip is deleted, which the last check relies on.
    QPointer<DropDownTip> tip = new DropDownTip(&area);
    EXPECT_EQ(layout->count(), 1);
    // The area itself is never shown, so isVisible would be false throughout; isVisibleTo ignores
    // that.
    EXPECT_FALSE(tip->isVisibleTo(&area));

    tip->ShowHeaderTip(QStringLiteral("Test"), QStringLiteral("No horizon found!"), DropDownTip::AddStretch,
                       0);
    tip->ShowHeaderTip(QStringLiteral("Test"), QStringLiteral("No horizon found!"), DropDownTip::AddStretch,
                       0);
    // The tip plus one spacer: the second call with AddStretch adds no further one.
    EXPECT_EQ(layout->count(), 2);
    EXPECT_NE(layout->itemAt(1)->spacerItem(), nullptr);
    EXPECT_TRUE(tip->isVisibleTo(&area));
    auto* text = tip->findChild<QLabel*>(QStringLiteral("textLabel"));
    EXPECT_EQ(text->text(), QStringLiteral("No horizon found!"));
    EXPECT_FALSE(tip->findChild<QLabel*>(QStringLiteral("imgLabel"))->isVisibleTo(tip));

    // Without AddStretch the spacer is taken out again, and an empty text leaves the previous one
    // in place.
    tip->ShowHeaderTip(QString(), QString(), DropDownTip::ShowImage, 0);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(text->text(), QStringLiteral("No horizon found!"));
    EXPECT_TRUE(tip->findChild<QLabel*>(QStringLiteral("imgLabel"))->isVisibleTo(tip));

    Testing::BusProbe reset;
    reset.EmitOn(TirvaneInt::IObjectsConnectorID::BEFORE_RESET_WORKSPACECONTROLLER);
    emit reset.boolSignal(true);
    EXPECT_FALSE(tip->isVisibleTo(&area));
    // The tip is hidden at once but deleted later, and no event loop runs here to deliver that
    // deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tip.isNull());
}

TEST(DropDownTipTest, ATimedTipHidesItself)
{
    QWidget area;
    auto* tip = new DropDownTip(&area);
    EXPECT_NE(area.layout(), nullptr);
    tip->ShowHeaderTip(QStringLiteral("Test"), QStringLiteral("Ideal horizon!"), 0, 30);
    EXPECT_TRUE(tip->isVisibleTo(&area));
    // WaitFor runs the event loop, which the tip's timer needs in order to fire.
    EXPECT_TRUE(WaitFor([&] { return !tip->isVisibleTo(&area); }));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
