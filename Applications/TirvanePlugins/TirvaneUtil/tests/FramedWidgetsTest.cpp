/*
 * Tests widgets that are placed over or beside other widgets: a frame that dims a window, a
 * picture window that fades out, a frame attached to an anchor, and a caption whose button opens a
 * tip. Results are read from grabbed pixels, positions and visibility, and from messages that
 * recorders pick up from a bus. Windows are really shown, since activation, exposure and show
 * events drive much of the behaviour. Expected positions follow Qt's integer rectangles, in which
 * right and bottom lie one pixel inside the width and height.
 */
#include <TirvaneUtil/UI/Controls/BrushWindow.h>
#include <TirvaneUtil/UI/Controls/WidgetWithArrowBase.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/InfoTip/WidgetWithTooltipButton.h>
#include <TirvaneUtil/UI/WindowDimmer/RectItemWidget.h>
#include <TirvaneUtil/UI/WindowDimmer/WindowDimmerFrame.h>

#include "BusProbe.h"
#include "PreferencesTestSupport.h"
#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// A window that counts the presses of A that reach it.
class KeyCountingWindow : public QWidget
{
public:
    int keys = 0;

protected:
    // Counts and then passes the event on, so the base class handles it as usual.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_A)
            ++keys;
        QWidget::keyPressEvent(event);
    }
};

// Sets up a window with a button to be cut out and a label to be highlighted. The constructor
// makes no dimmer, so a test can first record how the window looks and reacts without one.
class WindowDimmerFrameTest : public ::testing::Test
{
protected:
    WindowDimmerFrameTest()
    {
        m_window.setGeometry(120, 80, 300, 200);
        m_window.setFocusPolicy(Qt::StrongFocus);
        m_button = new QPushButton(QStringLiteral("Go"), &m_window);
        m_button->setGeometry(20, 20, 80, 30);
        m_highlighted = new QLabel(QStringLiteral("Here"), &m_window);
        m_highlighted->setGeometry(150, 100, 60, 40);
        // Created without a parent; the dimmer that gets it through the config becomes its parent.
        m_content = new QLabel(QStringLiteral("Step one"));
        m_widgets.contentWidget = m_content;
        m_widgets.cutOutItems.push_back(std::make_unique<RectItemWidget>(m_button));
        m_widgets.highlightedItems.push_back(std::make_unique<RectItemWidget>(m_highlighted));
        m_window.show();
        m_window.activateWindow();
        // Shortcuts are matched against the active window, so the key tests would fail in a window
        // that is not active yet.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Opaque and clearly different colours, so a pixel can be compared exactly and tells which
    // part of the frame painted it.
    const WindowDimmerFrame::ColorsConfig m_colors{QColor(10, 20, 30), QColor(250, 0, 0), QColor(0, 250, 0),
                                                   1};
    WindowDimmerFrame::WidgetsConfig m_widgets;
    KeyCountingWindow m_window;
    QPushButton* m_button = nullptr;
    QLabel* m_highlighted = nullptr;
    QLabel* m_content = nullptr;
};

// Compares grabs of the window made before and after the dimmer is created. The button's centre
// must keep its old colour, while points outside both widgets take the background colour.
TEST_F(WindowDimmerFrameTest, DimsAllButTheCutOutAndFramesTheHighlighted)
{
    const QImage before = m_window.grab().toImage();
    auto dimmer = std::make_unique<WindowDimmerFrame>(&m_window, m_colors, m_widgets);
    // The frame covers the window wherever the window stands on the screen.
    EXPECT_EQ(dimmer->geometry(), QRect(0, 0, 300, 200));
    const QImage after = m_window.grab().toImage();
    const QPoint buttonCentre = m_button->geometry().center();
    EXPECT_EQ(after.pixelColor(buttonCentre), before.pixelColor(buttonCentre)) << "the button stays undimmed";
    EXPECT_EQ(after.pixelColor(280, 10), m_colors.backgroundColor);
    // The button's last pixel is (99, 49), so this samples (102, 52), just outside the cut-out.
    EXPECT_EQ(after.pixelColor(m_button->geometry().bottomRight() + QPoint(3, 3)), m_colors.backgroundColor);
    const QRect frame = m_highlighted->geometry();
    // The label starts at (150, 100): its corner pixel has the border colour, its centre the fill
    // colour, and (148, 98), two pixels outside, is background again.
    EXPECT_EQ(after.pixelColor(frame.topLeft()), m_colors.highlightColor);
    EXPECT_EQ(after.pixelColor(frame.center()), m_colors.highlightFillColor);
    EXPECT_EQ(after.pixelColor(frame.topLeft() - QPoint(2, 2)), m_colors.backgroundColor);
}

// Runs the same two key presses three times. Without a dimmer both counters go to 1, with one they
// stay at 1, and after its destruction they reach 2. The bus carries false when the dimmer is
// created and true when it is destroyed, so its lifetime is what switches the menu.
TEST_F(WindowDimmerFrameTest, SwallowsKeysAndSwitchesTheMenuOffWhileItLives)
{
    Testing::BusProbe menu;
    menu.ListenTo(TirvaneInt::IObjectsConnectorID::ENABLE_MENU);
    auto* action = new QAction(&m_window);
    action->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_K));
    // The shortcut works only for an action that has been added to a widget; having the window as
    // parent is not enough.
    m_window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    QTest::keyClick(&m_window, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(&m_window, Qt::Key_A);
    ASSERT_EQ(triggered.count(), 1) << "the shortcut works without a dimmer";
    ASSERT_EQ(m_window.keys, 1);

    auto dimmer = std::make_unique<WindowDimmerFrame>(&m_window, m_colors, m_widgets);
    EXPECT_EQ(menu.received, std::vector<bool>{false});
    QTest::keyClick(&m_window, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(&m_window, Qt::Key_A);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(m_window.keys, 1);

    // Destroyed explicitly, because the checks that follow are about the state after the dimmer.
    dimmer.reset();
    EXPECT_EQ(menu.received, (std::vector<bool>{false, true}));
    QTest::keyClick(&m_window, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(&m_window, Qt::Key_A);
    EXPECT_EQ(triggered.count(), 2);
    EXPECT_EQ(m_window.keys, 2);
}

// The content is a hidden child after construction and appears with the first resize. The frame
// must follow the window from 300 x 200 to 400 x 260, or a strip of the window would stay
// uncovered.
TEST_F(WindowDimmerFrameTest, AResizeOfTheWindowRecoversItAndShowsTheContent)
{
    WindowDimmerFrame dimmer(&m_window, m_colors, m_widgets);
    EXPECT_EQ(m_content->parentWidget(), &dimmer);
    EXPECT_TRUE(m_content->isHidden());
    m_window.resize(400, 260);
    EXPECT_EQ(dimmer.geometry(), QRect(0, 0, 400, 260));
    EXPECT_FALSE(m_content->isHidden());
}

// A null widget and a hidden one give the same empty answers, so callers need not tell them apart.
// The plain mapping does not look at visibility: the hidden widget still maps to (50, 20).
TEST(RectItemWidgetTest, AMissingOrHiddenWidgetHasNoRectangleNorRegion)
{
    QWidget window;
    window.resize(200, 100);
    auto* shown = new QWidget(&window);
    shown->setGeometry(10, 20, 30, 40);
    auto* hidden = new QWidget(&window);
    hidden->setGeometry(50, 20, 30, 40);
    window.show();
    hidden->hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The cast gives both list elements the type QWidget*; a bare nullptr has its own type and the
    // list would not compile.
    for (QWidget* widget : {static_cast<QWidget*>(nullptr), hidden}) {
        const RectItemWidget item(widget);
        EXPECT_TRUE(item.GetRectInParentCoords(&window).isNull());
        EXPECT_TRUE(item.GetVisibleRegionInParentCoords(&window).isEmpty());
    }
    const RectItemWidget item(shown);
    EXPECT_EQ(item.GetRectInParentCoords(&window), QRect(10, 20, 30, 40));
    EXPECT_EQ(RectItemWidget(hidden).MapRectToParent(&window).topLeft(), QPoint(50, 20));
    // An opaque widget shows all of its rectangle.
    shown->setAutoFillBackground(true);
    EXPECT_EQ(item.GetVisibleRegionInParentCoords(&window), QRegion(10, 20, 30, 40));
}

// Uses the window's own show and hide. A second show replaces the first picture, and hide starts a
// fade during which the window is still visible. The test sets the animation's time by hand, so it
// needs no waiting.
TEST(BrushWindowTest, ShowsThePictureAtFullOpacityAndFadesOutWhenHidden)
{
    BrushWindow window;
    EXPECT_EQ(window.size(), QSize(120, 120));
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
    QPropertyAnimation* fade = window.FadeAnimation();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 1000);
    EXPECT_EQ(fade->startValue().toDouble(), 1.0);
    EXPECT_EQ(fade->endValue().toDouble(), 0.0);
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::OutBack);

    QPixmap first(10, 10);
    first.fill(Qt::red);
    QPixmap second(12, 12);
    second.fill(Qt::blue);
    window.show(first);
    window.show(second);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Label()->pixmap(Qt::ReturnByValue).toImage(), second.toImage());
    EXPECT_EQ(window.OpacityEffect()->opacity(), 1.0);

    // Shown again in the middle of the fade: full opacity, no fade running.
    window.hide();
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    // OutBack runs past its target before settling: halfway through, progress is about 1.09, so
    // the value is about -0.09, which the opacity effect limits to 0. The window is transparent by
    // now but not yet hidden.
    fade->setCurrentTime(500);
    EXPECT_LT(window.OpacityEffect()->opacity(), 1.0);
    EXPECT_TRUE(window.isVisible());
    window.show(first);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(window.OpacityEffect()->opacity(), 1.0);
    EXPECT_TRUE(window.isVisible());

    // The end of the fade hides the window.
    window.hide();
    // Reaching the full duration finishes the animation, and that is what hides the window.
    fade->setCurrentTime(1000);
    EXPECT_FALSE(window.isVisible());
}

// The frame is centred along the chosen side, and the offset pushes it away from the anchor. For
// the first case x is the centre 139 less the frame's centre 19, so 120, and y is the bottom 69
// plus 10, so 79. Above the anchor it is 50 - 10 - 30 = 10, to the right 179 + 5 = 184, and to the
// left 100 - 5 - 40 = 55.
TEST(WidgetWithArrowBaseTest, PlacesItselfAgainstTheAnchorAndFollowsIt)
{
    using Side = InfoTipWidgetAbstract::AnchorSide;
    struct Case
    {
        int anchorSide;
        int widgetSide;
        QPoint offset;
        QPoint expected;
    };
    // Anchor (100, 50) 80 x 20, frame 40 x 30.
    const Case cases[] = {
        {Side::AnchorBottom, Side::AnchorTop, QPoint(0, 10), QPoint(120, 79)},
        {Side::AnchorTop, Side::AnchorBottom, QPoint(0, 10), QPoint(120, 10)},
        {Side::AnchorRight, Side::AnchorLeft, QPoint(5, 0), QPoint(184, 45)},
        {Side::AnchorLeft, Side::AnchorRight, QPoint(5, 0), QPoint(55, 45)},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(30, 40, 400, 300);
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(100, 50, 80, 20);
        auto* frame = new WidgetWithArrowBase(&window);
        frame->resize(40, 30);
        frame->UpdatePositionSettings({c.anchorSide, c.widgetSide});
        frame->SetOffset(c.offset);
        frame->SetAnchorWidget(anchor);
        EXPECT_EQ(frame->pos(), QPoint(0, 0)) << "settings alone do not move it";
        // Showing the window is what places the frame for the first time.
        window.show();
        EXPECT_EQ(frame->pos(), c.expected) << c.anchorSide << " " << c.widgetSide;
    }

    QWidget window;
    window.resize(400, 300);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(100, 50, 80, 20);
    auto* frame = new WidgetWithArrowBase(&window);
    frame->resize(40, 30);
    frame->UpdatePositionSettings({Side::AnchorBottom, Side::AnchorTop});
    frame->SetOffset(QPoint(0, 10));
    frame->SetAnchorWidget(anchor);
    window.show();
    // Once shown, the frame follows without a call: x is 239 - 19 = 220 and y is 119 + 10 = 129.
    // After the resize the anchor's centre is 249 and its bottom 139, which gives (230, 149).
    anchor->move(200, 100);
    EXPECT_EQ(frame->pos(), QPoint(220, 129));
    anchor->resize(100, 40);
    EXPECT_EQ(frame->pos(), QPoint(230, 149));
    // A new anchor replaces the old one, which is no longer followed.
    auto* other = new QWidget(&window);
    other->setGeometry(0, 0, 40, 10);
    // Changing the anchor does not move the frame either; it stays until UpdatePosition is called.
    // The new anchor has its centre at x 19 and its bottom at 9, hence (0, 19).
    frame->SetAnchorWidget(other);
    anchor->move(10, 10);
    EXPECT_EQ(frame->pos(), QPoint(230, 149));
    frame->UpdatePosition();
    EXPECT_EQ(frame->pos(), QPoint(0, 19));
}

// Records the Help-menu actions published on the bus.
class HelpMenuRecorder : public QObject
{
    Q_OBJECT

public:
    HelpMenuRecorder()
    {
        // The leading 1 is what Qt's SLOT macro puts before a signature. The slot is found by this
        // text at run time, so renaming OnAdd or changing its parameter would break the connection
        // without a compile error.
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ADD_HELP_ACTION, this,
                                                 "1OnAdd(QAction*)");
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::REMOVE_HELP_ACTION, this,
                                                 "1OnRemove(QAction*)");
    }

    // Plain pointers to actions owned elsewhere; an entry goes when its removal is published.
    std::vector<QAction*> actions;

public slots:
    void OnAdd(QAction* action) { actions.push_back(action); }
    void OnRemove(QAction* action)
    {
        actions.erase(std::remove(actions.begin(), actions.end(), action), actions.end());
    }
};

// Adds nothing but its own meta-object, and through it a class name of its own. The test uses it
// to show that the settings name follows the actual class, so a subclass does not share its
// parent's settings.
class CustomCaption : public WidgetWithTooltipButton
{
    Q_OBJECT

public:
    using WidgetWithTooltipButton::WidgetWithTooltipButton;
};

// The values come back in the tests: the caption and description as texts, the offset (3, 4) in
// the tip's position and the hint name in the tracked event.
TooltipInfo SelectionTip()
{
    TooltipInfo info;
    info.objectName = QStringLiteral("selectionInfoTip");
    info.context = "SelectionPanel";
    info.caption = "Selection";
    info.description = "Pick an area to work on.";
    info.offset = QPoint(3, 4);
    info.toolName = "TOOL_SELECTION";
    info.hintName = "selection_hint";
    info.addToHelpMenu = true;
    return info;
}

// Follows a caption from show through click to hide. Showing it publishes its help action and
// prepares the tip, the click opens the tip and reports the hint name, and hiding it withdraws the
// action.
TEST(WidgetWithTooltipButtonTest, PublishesItsHelpActionWhileVisibleAndShowsTheTipOnlyOnClick)
{
    Testing::ScopedPreferences preferences;
    HelpMenuRecorder menu;
    QWidget window;
    window.setGeometry(50, 60, 300, 200);
    auto* caption = new WidgetWithTooltipButton(&window);
    caption->setGeometry(10, 20, 189, 23);
    caption->Setup(SelectionTip());
    EXPECT_EQ(caption->Label()->text(), QStringLiteral("Selection"));
    EXPECT_EQ(caption->GetDescription(), QStringLiteral("Pick an area to work on."));
    EXPECT_EQ(caption->GetSettingsName(), "Zelbor::Tirvane::WidgetWithTooltipButton");
    const std::string subclassName = CustomCaption().GetSettingsName();
    EXPECT_EQ(subclassName, CustomCaption::staticMetaObject.className());
    EXPECT_NE(subclassName.find("CustomCaption"), std::string::npos);

    window.show();
    // The help action is looked for after two rounds of events, so publishing it may be queued
    // when the caption is shown.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(menu.actions.size(), 1U);
    EXPECT_EQ(menu.actions.front(), caption->InfoButton()->HelpAction());
    InfoTipWidget* tip = caption->Tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isVisible()) << "showing the caption does not show the tip";
    EXPECT_EQ(tip->objectName(), QStringLiteral("selectionInfoTip"));

    // Gathers the hint name from each tracked event, so a click that reported twice would leave
    // two entries.
    std::vector<std::string> hints;
    QObject::connect(caption->InfoButton(), &InfoTipStatisticButton::trackOnceEventString,
                     [&hints](const std::string&, const DovizIded::ParamListString& parameters) {
                         hints.push_back(parameters.at(DovizIded::IStatisticsEventHandler::KEY_HINT_NAME));
                     });
    caption->InfoButton()->click();
    EXPECT_TRUE(tip->isVisible());
    // The tip was asked for by a click, so it does not offer to stay away in future.
    EXPECT_FALSE(tip->findChild<QCheckBox*>(QStringLiteral("dontShowCheckBox"))->isVisible());
    // The tip opens to the left of the caption's lower left corner. That corner is (10, 43) in the
    // window, and less the offset (3, 4) it is (7, 39). topRight() is one pixel inside the tip's
    // width, hence the added (1, 0).
    EXPECT_EQ(tip->geometry().topRight() + QPoint(1, 0),
              caption->mapToGlobal(QPoint(0, caption->height())) - QPoint(3, 4));
    EXPECT_EQ(hints, std::vector<std::string>{"selection_hint"});

    caption->hide();
    EXPECT_TRUE(menu.actions.empty());
}

// The label is overwritten by hand first, so the right text can only come back if the event makes
// the caption set it again. sendEvent delivers at once, and no window has to be shown.
TEST(WidgetWithTooltipButtonTest, ALanguageChangeTranslatesTheCaptionAgain)
{
    WidgetWithTooltipButton caption;
    caption.Setup(SelectionTip());
    caption.Label()->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&caption, &change);
    EXPECT_EQ(caption.Label()->text(), QStringLiteral("Selection"));
    EXPECT_EQ(caption.InfoButton()->property("styleTag").toString(), QStringLiteral("hintButton"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "FramedWidgetsTest.moc"
