/*
 * Tests the help tips of the tools: the animated label, the tip widget, the button that opens it
 * and the manager that places one tip in a view. Tips are built on a small Provider and a parent
 * widget, and their "don't show anymore" choice is read from and written to a preferences store
 * the tests can look into. An automatic show comes a turn of the event loop after the parent
 * appears, so those tests run the loop or wait, while a direct show takes effect at once.
 */
#include <TirvaneUtil/UI/Controls/GifLabel.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/Utils/ToolTipManager.h>

#include "PreferencesTestSupport.h"
#include "TirvaneUtilTestEnvironment.h"
#include "TwoFrameGif.h"
#include "WidgetTestSupport.h"

#include <TirvanePluginsInt/IScalableView.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMovie>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Writes a small animation into a temporary folder that lasts as long as the fixture. The file is
// closed at the end of the constructor, so its data is on disk before a label opens it.
class GifLabelTest : public ::testing::Test
{
protected:
    GifLabelTest()
    {
        m_path = m_folder.filePath(QStringLiteral("tip.gif"));
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        file.write(TwoFrameGif());
    }

    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(GifLabelTest, PlaysOnHoverPausesOnLeaveAndStopsWhenHidden)
{
    QWidget window;
    auto* label = new GifLabel(&window);
    window.show();
    // With true the label waits for the mouse and does not start by itself. ABadPathIsRefused
    // passes false, and there the movie runs at once.
    ASSERT_TRUE(label->Init(m_path, true));
    QMovie* movie = label->Movie();
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    EXPECT_EQ(label->movie(), movie);
    Testing::SendPlain(label, QEvent::Enter);
    EXPECT_EQ(movie->state(), QMovie::Running);
    Testing::SendPlain(label, QEvent::Leave);
    // Leaving only pauses the movie, so that the next hover can go on from the same frame. Hiding
    // the label stops it altogether.
    EXPECT_EQ(movie->state(), QMovie::Paused);
    Testing::SendPlain(label, QEvent::Enter);
    EXPECT_EQ(movie->state(), QMovie::Running);
    label->hide();
    EXPECT_EQ(movie->state(), QMovie::NotRunning);

    // The same path again leaves the movie alone.
    label->show();
    Testing::SendPlain(label, QEvent::Enter);
    ASSERT_EQ(movie->state(), QMovie::Running);
    EXPECT_TRUE(label->Init(m_path, true));
    EXPECT_EQ(movie->state(), QMovie::Running);
}

// The info tips decide whether to show their animation from Init while they are still being built:
// the path reaches the movie at once, before the label was ever shown or polished.
TEST_F(GifLabelTest, ALabelNotShownYetTakesItsMovieAtInit)
{
    QWidget window;
    auto* label = new GifLabel(&window);
    // Guards the premise of the test: if the label were already polished, success below would say
    // nothing about the early case.
    ASSERT_FALSE(label->testAttribute(Qt::WA_WState_Polished));
    EXPECT_TRUE(label->Init(m_path, false));
    EXPECT_EQ(label->movie(), label->Movie());
    EXPECT_EQ(label->GetGifPath(), m_path);
}

TEST_F(GifLabelTest, ABadPathIsRefused)
{
    GifLabel label;
    // Init reports a file it cannot play by returning false. The second half of the test is the
    // counterpart with a file that exists.
    EXPECT_FALSE(label.Init(m_folder.filePath(QStringLiteral("missing.gif")), false));
    QWidget window;
    auto* playing = new GifLabel(&window);
    window.show();
    ASSERT_TRUE(playing->Init(m_path, false));
    EXPECT_EQ(playing->Movie()->state(), QMovie::Running);
}

// The smallest provider a tip needs: a description to display and a settings name that becomes
// part of the preferences key. It is not a QObject, so its end cannot be observed, unlike that of
// ObjectProvider.
class Provider : public IToolTipProvider
{
public:
    explicit Provider(std::string name = "Crop") : m_name(std::move(name)) {}
    QString GetDescription() const override { return QStringLiteral("Drag a frame over the photo."); }
    std::string GetSettingsName() const override { return m_name; }

private:
    std::string m_name;
};

// A provider that lives as a QObject, as the drawing tools do.
class ObjectProvider : public QObject, public Provider
{
};

// The key is made of the class name, the tip's object name, the provider's settings name and a
// fixed ending, joined by underscores. This one belongs to a tip called "stampInfoTip" with the
// provider "Crop".
const std::string STAMP_KEY = "Zelbor::Tirvane::InfoTipWidget_stampInfoTip_Crop_infoTipDontShowAnymoreValue";

class InfoTipTest : public ::testing::Test
{
protected:
    // Declared first and so destroyed last: the store is still there when m_parent takes its child
    // tips down.
    Testing::ScopedPreferences m_preferences;
    QWidget m_parent;
    Provider m_provider;
};

TEST_F(InfoTipTest, KeepsItsChoiceUnderItsNameAndWritesATickAtOnce)
{
    auto* tip = new InfoTipWidget(&m_provider, &m_parent);
    // The form names an unnamed tip.
    EXPECT_EQ(tip->SettingsKey(),
              "Zelbor::Tirvane::InfoTipWidget_InfoTipWidgetBase_Crop_infoTipDontShowAnymoreValue");
    // An empty object name drops out together with its underscore, so the key has no gap in the
    // middle.
    tip->setObjectName(QString());
    EXPECT_EQ(tip->SettingsKey(), "Zelbor::Tirvane::InfoTipWidget_Crop_infoTipDontShowAnymoreValue");
    // Stored before the tip gets its name, so the tip has to look up its choice under the new key
    // when it is renamed.
    m_preferences.store->bools[STAMP_KEY] = true;
    tip->setObjectName(QStringLiteral("stampInfoTip"));
    EXPECT_EQ(tip->SettingsKey(), STAMP_KEY);
    EXPECT_TRUE(tip->DontShowAnymore());
    auto* box = tip->findChild<QCheckBox*>(QStringLiteral("dontShowCheckBox"));
    box->setChecked(false);
    EXPECT_FALSE(m_preferences.store->bools[STAMP_KEY]);
    box->setChecked(true);
    EXPECT_TRUE(m_preferences.store->bools[STAMP_KEY]);
}

// In either theme the tip's text, its check box and its link keep room from the tip's left and right
// edges.
TEST_F(InfoTipTest, TheThemesKeepTheTipsContentOffItsEdges)
{
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        QFile sheet(QStringLiteral(":/resources/themes/%1/TirvaneUtil/style.qss").arg(QLatin1String(theme)));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        QWidget window;
        // The sheet is set on the window and reaches the tip as its child. The paddings count only
        // after the style has been applied, hence the pass through the event loop before
        // measuring.
        window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        window.show();
        auto* tip = new InfoTipWidget(&m_provider, &window);
        tip->show(true);
        QCoreApplication::processEvents();
        auto* text = tip->findChild<QLabel*>(QStringLiteral("tipInfoLabel"));
        auto* bottom = tip->findChild<QFrame*>(QStringLiteral("bottomFrame"));
        ASSERT_TRUE(text && bottom);
        EXPECT_GE(text->contentsRect().left(), 8);
        // QRect::right() is the last column inside the rectangle, so a full width ends at width -
        // 1. In a label 200 wide the contents may reach column 191, which leaves 8 free.
        EXPECT_LE(text->contentsRect().right(), text->width() - 1 - 8);
        EXPECT_GE(bottom->contentsRect().left(), 8);
        EXPECT_LE(bottom->contentsRect().right(), bottom->width() - 1 - 8);
    }
}

TEST_F(InfoTipTest, AStoredChoiceStopsTheAutomaticShowButNotTheInfoButton)
{
    m_preferences.store->bools[STAMP_KEY] = true;
    QPointer<InfoTipWidget> tip = new InfoTipWidget(&m_provider, &m_parent);
    tip->setObjectName(QStringLiteral("stampInfoTip"));
    m_parent.show();
    // The automatic show is deferred, so the loop runs twice to give it the chance to happen.
    // Checking right after show() would pass even if the stored choice were ignored.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tip->isVisible());

    InfoTipStatisticButton button(&m_parent);
    button.Setup(tip, true, "crop");
    QSignalSpy tried(&button, &InfoTipStatisticButton::tryShowInfoTip);
    std::vector<std::string> order;
    // Both slots record whether the tip is visible at that moment. "try" proves that the signal
    // comes before the tip opens, and the "shown" after it proves that the click is reported once
    // the tip is up.
    QObject::connect(&button, &InfoTipStatisticButton::tryShowInfoTip,
                     [&] { order.push_back(tip->isVisible() ? "shown" : "try"); });
    QObject::connect(&button, &InfoTipStatisticButton::trackOnceEventString,
                     [&](const std::string& name, const DovizIded::ParamListString& parameters) {
                         order.push_back(tip->isVisible() ? "shown" : "hidden");
                         EXPECT_EQ(name, DovizIded::IStatisticsEventHandler::NAME_HINT_CLICK);
                         EXPECT_EQ(parameters.at(DovizIded::IStatisticsEventHandler::KEY_HINT_NAME), "crop");
                     });
    button.click();
    EXPECT_TRUE(tip->isVisible());
    // When the user asks for the tip, the check box that stops automatic shows is left out.
    EXPECT_FALSE(tip->findChild<QCheckBox*>(QStringLiteral("dontShowCheckBox"))->isVisible());
    EXPECT_EQ(order, (std::vector<std::string>{"try", "shown"}));
}

// The tip of a panel's page comes a turn of the loop after the page shows; a page turned meanwhile (a
// panel that goes to its download page) has its tip stay hidden, or it would stay over every other tool,
// its owner's hiding being behind it.
TEST_F(InfoTipTest, ATipWhosePageWasTurnedMeanwhileStaysHidden)
{
    auto* page = new QWidget(&m_parent);
    auto* anchor = new QWidget(page);
    QPointer<InfoTipWidget> tip = new InfoTipWidget(&m_provider, anchor, nullptr, true);
    tip->setObjectName(QStringLiteral("turnedPageTip"));
    m_parent.show();
    // Hidden before the event loop has run, so the pending automatic show finds its anchor out of
    // sight.
    page->hide();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tip->isVisible());
    // A direct show is refused as well while the anchor's page is hidden. The same call works
    // below once the page is back.
    tip->show(false);
    EXPECT_FALSE(tip->isVisible());

    page->show();
    tip->show(false);
    EXPECT_TRUE(tip->isVisible());
    m_parent.hide();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(InfoTipTest, ADisabledAnchorNeverShows)
{
    auto* tip = new InfoTipWidget(&m_provider, &m_parent, nullptr, false);
    m_parent.show();
    // The parent is visible but disabled, and that alone must be enough to refuse the show.
    m_parent.setEnabled(false);
    tip->show(false);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(InfoTipTest, ClosesByTimeoutKeyOrFocusLoss)
{
    m_parent.show();
    // Neither zero nor a negative timeout closes the tip, so it has to be still there after 300
    // ms.
    for (const int timeout : {0, -1}) {
        auto* tip = new InfoTipWidget(&m_provider, &m_parent, nullptr, false);
        tip->closeTimeoutMs = timeout;
        tip->show(false);
        ASSERT_TRUE(tip->isVisible());
        bool passed = false;
        QTimer::singleShot(300, [&] { passed = true; });
        Testing::WaitFor([&] { return passed; });
        EXPECT_TRUE(tip->isVisible()) << timeout;
        delete tip;
    }
    auto* timed = new InfoTipWidget(&m_provider, &m_parent, nullptr, false);
    timed->closeTimeoutMs = 200;
    timed->show(false);
    ASSERT_TRUE(timed->isVisible());
    EXPECT_TRUE(Testing::WaitFor([&] { return !timed->isVisible(); }, 10000));

    // The tip that closed by itself is shown again, so closing leaves it usable. It is then closed
    // by a key, shown once more and closed by the loss of focus.
    timed->show(false);
    Testing::SendKey(timed, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(timed->isVisible());
    timed->show(false);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(timed, &focusOut);
    EXPECT_FALSE(timed->isVisible());
}

TEST_F(InfoTipTest, OfTwoTipsWithOneSettingsNameOnlyTheFirstIsAnnounced)
{
    // A name no other test here uses, because the first announcement is remembered for the
    // settings name and not for the single tip.
    Provider shared("SharedTipForAnnouncement");
    QWidget firstParent;
    QWidget secondParent;
    auto* first = new InfoTipWidget(&shared, &firstParent);
    auto* second = new InfoTipWidget(&shared, &secondParent);
    QSignalSpy firstAnnounced(first, &InfoTipWidget::parentShownFirstTime);
    QSignalSpy secondAnnounced(second, &InfoTipWidget::parentShownFirstTime);
    firstParent.show();
    secondParent.show();
    // The announcement comes during the parent's show, while the tip itself appears later, hence
    // the wait below.
    EXPECT_EQ(firstAnnounced.count(), 1);
    EXPECT_EQ(secondAnnounced.count(), 0);
    ASSERT_TRUE(Testing::WaitFor([&] { return first->isVisible(); }, 5000));
    EXPECT_FALSE(second->isVisible());
}

TEST_F(InfoTipTest, ATipClosesWhenItsProviderObjectGoes)
{
    // Being a QObject as well, this provider can tell the tip of its end.
    auto* provider = new ObjectProvider;
    m_parent.show();
    auto* tip = new InfoTipWidget(provider, &m_parent, nullptr, false);
    tip->show(false);
    ASSERT_TRUE(tip->isVisible());
    delete provider;
    EXPECT_FALSE(tip->isVisible());
    // The tip drops its pointer along with closing. A later show must then refuse, as there is no
    // description left to display.
    EXPECT_EQ(tip->Provider(), nullptr);
    tip->show(false);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(InfoTipTest, AShowOnceTipTicksItsBoxWhenItHides)
{
    m_parent.show();
    // The last argument makes it a tip that is shown once: hiding it counts as ticking the box,
    // and the choice is stored under the tip's key without any click.
    auto* tip = new InfoTipWidget(&m_provider, &m_parent, nullptr, false, true);
    tip->setObjectName(QStringLiteral("onceTip"));
    tip->show(false);
    ASSERT_TRUE(tip->isVisible());
    tip->hide();
    EXPECT_TRUE(tip->DontShowAnymore());
    EXPECT_TRUE(m_preferences.store->bools[tip->SettingsKey()]);
}

// A tool panel left for another tool is hidden with the window kept: its tip goes with it.
TEST_F(InfoTipTest, HidingThePanelOfTheTipClosesTheTip)
{
    m_parent.show();
    auto* panel = new QWidget(&m_parent);
    panel->show();
    auto* tip = new InfoTipWidget(&m_provider, panel, nullptr, false);
    tip->show(false);
    ASSERT_TRUE(tip->isVisible());
    panel->hide();
    EXPECT_FALSE(tip->isVisible());
    // The panel's own parent hidden (a page of the tool stack left) closes it as well.
    panel->show();
    tip->show(false);
    ASSERT_TRUE(tip->isVisible());
    m_parent.hide();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(InfoTipTest, ResizingTheMainWindowClosesTheTip)
{
    QMainWindow mainWindow;
    // The application object is shared by the tests, so its main window is remembered here and put
    // back at the end, before the local one is destroyed.
    QMainWindow* previous = Testing::TestApplication().GetMainWindow();
    Testing::TestApplication().SetMainWindow(&mainWindow);
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(Testing::WaitFor([&] { return mainWindow.isActiveWindow(); }, 5000));
    m_parent.show();
    auto* tip = new InfoTipWidget(&m_provider, &m_parent, nullptr, false);
    tip->show(false);
    ASSERT_TRUE(tip->isVisible());
    mainWindow.resize(mainWindow.width() + 40, mainWindow.height());
    EXPECT_TRUE(Testing::WaitFor([&] { return !tip->isVisible(); }, 5000));
    Testing::TestApplication().SetMainWindow(previous);
}

TEST_F(InfoTipTest, AOnceShownTipIgnoresLaterAutomaticShowsAndFollowsTheFocus)
{
    m_parent.show();
    auto* tip = new InfoTipWidgetOnceShow(&m_provider, &m_parent);
    // true stands for an automatic show and false for one on request. Only the automatic kind is
    // used up after the first time, as the last lines show.
    tip->show(true);
    ASSERT_TRUE(tip->isVisible());
    QWidget exempt;
    exempt.setProperty(InfoTipWidgetOnceShow::IGNORE_FOCUS_CHANGED_PROPERTY.c_str(), true);
    // The signal is sent by hand, so no real focus has to move. A widget carrying the property may
    // take the focus without closing the tip, while any other widget closes it.
    emit qApp->focusChanged(nullptr, &exempt);
    EXPECT_TRUE(tip->isVisible());
    QWidget other;
    emit qApp->focusChanged(&exempt, &other);
    EXPECT_FALSE(tip->isVisible());
    tip->show(true);
    EXPECT_FALSE(tip->isVisible());
    tip->show(false);
    EXPECT_TRUE(tip->isVisible());
}

TEST_F(InfoTipTest, TheInfoButtonFollowsItsStateInTheHelpMenu)
{
    QPointer<InfoTipWidget> tip = new InfoTipWidget(&m_provider, &m_parent, nullptr, false);
    auto* button = new InfoTipStatisticButton(&m_parent);
    QSignalSpy added(button, &InfoTipStatisticButton::addAction);
    QSignalSpy removed(button, &InfoTipStatisticButton::removeAction);
    button->Setup(tip, true, "crop");
    // The button's parent is not shown yet, so the help menu entry is held back until the button
    // really becomes visible.
    EXPECT_EQ(added.count(), 0);
    m_parent.show();
    EXPECT_EQ(added.count(), 1);
    button->hide();
    EXPECT_GE(removed.count(), 2);  // the previous (none) at Setup, then this one
    // The signal's argument is the action to take out of the menu, which after hiding must be the
    // button's own.
    EXPECT_EQ(removed.last().at(0).value<QAction*>(), button->HelpAction());
    button->show();
    button->setEnabled(false);
    EXPECT_FALSE(button->HelpAction()->isEnabled());
    button->setEnabled(true);
    EXPECT_TRUE(button->HelpAction()->isEnabled());
}

// A view that records the wheel events handed to it.
class RecordingView : public QWidget, public IScalableView
{
public:
    // Stubs with fixed answers, present only because the interface demands them. The manager tests
    // look at the widget's geometry and at the recorded wheel events.
    void ScaleToFit(bool) override {}
    void ScaleToPercent(double) override {}
    double GetCurrentScalePercent() const override { return 100.0; }
    int CanScale() const override { return 3; }
    bool SetRestrictionForScale(ScalePolicy, double) override { return true; }
    double GetRestrictionForScale(ScalePolicy) const override { return 0.0; }
    void SetScaleStep(double) override {}
    double GetScaleStep() const override { return 1.0; }
    void SetDragMode(bool) override {}
    void EnableDragTip(bool) override {}
    ScalableViewEmitter* GetEmitter() const override { return nullptr; }
    QRectF GetSceneRect() const override { return QRectF(); }
    QRect GetViewRect() const override { return rect(); }
    void HandleWheelEvent(QWheelEvent* event) override { wheels.push_back(event->angleDelta().y()); }

    std::vector<int> wheels;
};

class ToolTipManagerTest : public ::testing::Test
{
protected:
    ToolTipManagerTest()
    {
        // A fixed size larger than the tip, shown before any tip is requested, since a tip does
        // not open over a hidden parent.
        m_view.setGeometry(50, 60, 800, 600);
        m_view.show();
    }

    Testing::ScopedPreferences m_preferences;
    RecordingView m_view;
    // Declared after the view because it is built with a pointer to it, and therefore also
    // destroyed before it.
    ToolTipManager m_manager{&m_view};
    Provider m_first{"FirstManagedTip"};
    Provider m_second{"SecondManagedTip"};
};

TEST_F(ToolTipManagerTest, KeepsOneTipInTheViewsCorner)
{
    m_manager.showToolTip(&m_first);
    // QPointer turns null when its object is deleted, which is how the test sees that the replaced
    // tip is gone.
    QPointer<InfoTipWidget> first = m_manager.CurrentTip();
    m_manager.showToolTip(&m_second);
    QPointer<InfoTipWidget> second = m_manager.CurrentTip();
    // The event loop deletes the replaced tip.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(second);
    EXPECT_EQ(m_view.findChildren<InfoTipWidget*>().size(), 1);
    ASSERT_TRUE(second->isVisible());
    const QPoint corner = m_view.mapToGlobal(QPoint(m_view.width(), m_view.height()));
    // The tip keeps 30 pixels from the right and lower edges. In this view of 800 by 600, a tip of
    // 200 by 100 would start at (570, 470) in view coordinates.
    EXPECT_EQ(second->pos(), corner - QPoint(second->width() + 30, second->height() + 30));

    // A tip covers part of the view, so turning the wheel over it has to reach the view as if the
    // tip were not there.
    Testing::SendWheel(second, -120);
    EXPECT_EQ(m_view.wheels, std::vector<int>{-120});

    m_manager.showToolTip(nullptr);
    EXPECT_EQ(m_manager.CurrentTip(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(ToolTipManagerTest, SwitchedOffItHidesTheTipAndShowsNoOther)
{
    m_manager.showToolTip(&m_first);
    QPointer<InfoTipWidget> tip = m_manager.CurrentTip();
    ASSERT_TRUE(tip && tip->isVisible());
    m_manager.setEnabled(false);
    EXPECT_FALSE(m_manager.isEnabled());
    EXPECT_FALSE(tip->isVisible());
    m_manager.showToolTip(&m_second);
    // While switched off, the request for the second provider is dropped: the hidden first tip
    // stays the current one and no new tip is made.
    EXPECT_EQ(m_manager.CurrentTip(), tip.data());
    m_manager.setEnabled(true);
    // Switching on again does not catch up on the dropped request, so the provider is passed once
    // more.
    m_manager.showToolTip(&m_second);
    EXPECT_NE(m_manager.CurrentTip(), tip.data());
    EXPECT_TRUE(m_manager.CurrentTip()->isVisible());
    // Tips opened through the manager close by themselves after 12 seconds.
    EXPECT_EQ(m_manager.CurrentTip()->closeTimeoutMs, 12000);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
