// The zoom panel over the workspace view: the slider and label, the zoom buttons at the limits, the
// statistics sources, the zoom states with save and restore, frame changes of a real document, the
// slideshow delays, and its document listening.
#include "ShapeAnnouncement.h"
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/UI/Controls/CustomComboBox.h>
#include <TirvaneUtil/UI/WorkspaceScaleWidget.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Stat = DovizIded::IStatisticsEventHandler;

// Drives a WorkspaceScaleWidget joined to a shown WorkspaceView and reads the outcome from both
// ends: the view's scale percent and the slider, label and buttons of the panel's form. Some steps
// act on the form's controls and others call the panel or the view directly, so the link is
// checked in both directions. SetView has to come before any of this, and the panel is torn down
// before the view it was given. The derived document fixture adds a real image whose edits change
// the frame size the panel reacts to.
class WorkspaceScaleWidgetTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        m_scene.setSceneRect(0, 0, 800, 600);
        m_view = std::make_unique<WorkspaceView>();
        m_view->setScene(&m_scene);
        m_view->resize(400, 300);
        m_panel = std::make_unique<WorkspaceScaleWidget>();
        m_panel->SetView(m_view.get());
        m_view->show();
        // Fitting depends on the viewport's size, so the tests start only once the window is
        // really on screen. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        // Both widgets go before the base fixture is torn down; left to the member destructors
        // they would outlive it.
        m_panel.reset();
        m_view.reset();
        ProviderFixture::TearDown();
    }
    // Records the source of every zoom statistics event.
    void RecordSources()
    {
        // The panel is also the context object, so the connection ends with it and the lambda
        // cannot run later.
        QObject::connect(m_panel.get(), &WorkspaceScaleWidget::trackOnceEventString, m_panel.get(),
                         [this](const std::string&, const DovizIded::ParamListString& parameters) {
                             const auto found = parameters.find(Stat::KEY_SOURCE);
                             // An event without a source is kept as an empty string, so it still
                             // shows up when the lists are compared.
                             m_sources.push_back(found == parameters.end() ? std::string() : found->second);
                         });
    }
    std::vector<std::string> m_sources;
    const Ui_WorkspaceScaleWidget& Ui() const { return m_panel->Form(); }

    QGraphicsScene m_scene;
    std::unique_ptr<WorkspaceView> m_view;
    std::unique_ptr<WorkspaceScaleWidget> m_panel;
};

TEST_F(WorkspaceScaleWidgetTest, SliderLabelButtonsAndStatisticsFollowTheView)
{
    RecordSources();
    // Starting from Fit gives the slider a mode to leave: a freely chosen percent checks
    // invisibleScaleBtn instead.
    m_panel->SetState(WorkspaceScaleWidget::Fit);
    Ui().scaleSlider->setValue(250);
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), 250, 1e-9);
    EXPECT_TRUE(Ui().invisibleScaleBtn->isChecked());
    // One entry only: SetState reported no source, the slider move reported one.
    EXPECT_EQ(m_sources, std::vector<std::string>{Stat::VAL_SCALE_SLIDER});
    EXPECT_EQ(Ui().zoomLabel->text(), "250%");

    struct Case
    {
        double percent;
        QString label;
        int slider;
    };
    // The label rounds while the slider drops the fraction: 37.5 reads "38%" but puts the slider
    // at 37. With 99.4 both give 99, so the label does not simply round up.
    for (const Case& c : {Case{37.5, "38%", 37}, Case{99.4, "99%", 99}}) {
        m_view->ScaleToPercent(c.percent);
        EXPECT_EQ(Ui().zoomLabel->text(), c.label);
        EXPECT_EQ(Ui().scaleSlider->value(), c.slider);
    }
    // A click adds ten to the current percent, 95 to 105, without stopping at 100 or snapping to a
    // multiple of ten.
    m_view->ScaleToPercent(95);
    Ui().zoomInButton->click();
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), 105, 1e-9);
    // 1000 and 5 are the ends of the range. Going from one to the other also shows that the
    // zoom-in button is enabled again after its limit is left.
    m_view->ScaleToPercent(1000);
    EXPECT_FALSE(Ui().zoomInButton->isEnabled());
    m_view->ScaleToPercent(5);
    EXPECT_FALSE(Ui().zoomOutButton->isEnabled());
    EXPECT_TRUE(Ui().zoomInButton->isEnabled());

    // After the zoom-in hotkey only the next event names the shortcut.
    m_sources.clear();
    m_panel->OnHotkeyApplied("zoomIn");
    // The view is still at 5 percent, so zooming in is enabled; click() on a disabled button would
    // do nothing and record no event.
    Ui().zoomInButton->click();
    Ui().zoomInButton->click();
    EXPECT_EQ(m_sources, (std::vector<std::string>{Stat::VAL_LAUNCH_MODE_SHORTCUT, Stat::VAL_SCALE_BUTTONS}));
}

TEST_F(WorkspaceScaleWidgetTest, FitNoIncreaseComparesTheImageWithTheViewportAndStatesRestore)
{
    // Taken from the view and not from the 400 by 300 of the fixture, because the cases must lie
    // exactly on either side of the real viewport.
    const QRect viewport = m_view->GetViewRect();
    struct Case
    {
        QSizeF image;
        bool fits;
    };
    const QSizeF inside(viewport.width() - 200, viewport.height() - 100);
    // One side too large is enough to fit the image; an image of exactly the viewport's size still
    // counts as fitting and is shown at 100.
    const Case cases[] = {
        {inside, false},
        {QSizeF(viewport.width() + 200, inside.height()), true},
        {QSizeF(inside.width(), viewport.height() + 100), true},
        {QSizeF(viewport.size()), false},
    };
    for (const Case& c : cases) {
        m_scene.setSceneRect(QRectF(QPointF(0, 0), c.image));
        // Leaves the previous case's scale, so that 100 can only come from SetState.
        m_view->ScaleToPercent(300);
        m_panel->SetState(WorkspaceScaleWidget::FitNoIncrease);
        EXPECT_EQ(Ui().fitSizeButton->isChecked(), c.fits) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(Ui().originalSizeButton->isChecked(), !c.fits);
        if (!c.fits) {
            EXPECT_NEAR(m_view->GetCurrentScalePercent(), 100, 1e-9);
        }
    }

    m_scene.setSceneRect(0, 0, 800, 600);
    Ui().scaleSlider->setValue(300);
    m_panel->SaveState();
    m_panel->SetState(WorkspaceScaleWidget::Fit);
    // 800 by 600 does not go into the view, so Fit really moves the scale away from 300 before it
    // is restored.
    EXPECT_LT(m_view->GetCurrentScalePercent(), 100);
    m_panel->RestoreState();
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), 300, 1e-9);
    EXPECT_TRUE(Ui().invisibleScaleBtn->isChecked());
}

// A photo shown at its actual size because it fitted is fitted once the view shrinks under it (the window
// still being laid out after it showed); a zoom the user chose stays whatever the view's size.
TEST_F(WorkspaceScaleWidgetTest, APhotoThatFittedIsFittedWhenTheViewShrinksUnderItUntilTheUserZooms)
{
    // Read once, because each pass shrinks the view and the next has to start from the full size
    // again.
    const QSize roomy = m_view->size();
    for (const bool userZooms : {false, true}) {
        m_view->resize(roomy);
        QApplication::processEvents();
        const QRect viewport = m_view->GetViewRect();
        // 40 smaller than the viewport each way, so it fits at first; taking 120 off the view
        // below leaves it about 80 too large.
        m_scene.setSceneRect(0, 0, viewport.width() - 40, viewport.height() - 40);
        m_panel->SetState(WorkspaceScaleWidget::FitNoIncrease);
        ASSERT_TRUE(Ui().originalSizeButton->isChecked());
        if (userZooms)
            Ui().zoomInButton->click();
        const double chosen = m_view->GetCurrentScalePercent();

        m_view->resize(roomy.width() - 120, roomy.height() - 120);
        QApplication::processEvents();
        if (userZooms) {
            EXPECT_NEAR(m_view->GetCurrentScalePercent(), chosen, 1e-9);
        } else {
            EXPECT_TRUE(Ui().fitSizeButton->isChecked());
            EXPECT_LT(m_view->GetCurrentScalePercent(), 100);
        }
    }
}

TEST_F(WorkspaceScaleWidgetTest, SlideShowDelaysShowWholeSecondsAndSelectTheStoredOne)
{
    struct Case
    {
        int stored;
        int index;
    };
    for (const Case& c : {Case{5000, 1}, Case{7000, 0}}) {
        // The setting is written before the panel is built. Delays are in milliseconds: 5000 is
        // found at index 1 and shown as "5", while 7000 is not on offer and falls back to index 0,
        // shown as "2".
        MainSettings().SetInt("Zelbor::Tirvane::CustomComboBoxSlideShowDelay", c.stored);
        WorkspaceScaleWidget panel;
        panel.SetSlideShowDelay({2000, 5000, 10000});
        EXPECT_EQ(panel.Form().timeComboBox->GetCurrentIndex(), c.index) << c.stored;
        EXPECT_EQ(panel.Form().timeComboBox->GetCurrentItem().text, c.index == 1 ? "5" : "2");
    }
}

class WorkspaceScaleWidgetDocumentTest : public WorkspaceScaleWidgetTest
{
protected:
    void SetUp() override
    {
        WorkspaceScaleWidgetTest::SetUp();
        QImage image(192, 108, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        const QString path = m_folder.filePath("images/zoom.png");
        ASSERT_TRUE(image.save(path));
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_documents, ioPath(path.toStdString()), std::string());
    }
    void TearDown() override
    {
        // The panel listens to the document and the document came from the provider, so they are
        // released in that order.
        m_panel.reset();
        m_controller.reset();
        m_documents.reset();
        WorkspaceScaleWidgetTest::TearDown();
    }
    // Takes over the effect: callers pass a fresh object and do not delete it.
    void Apply(DovizIded::IEffectSettings* effect)
    {
        DovizIded::EffectsSettings package;
        package.GetEffects().push_back(DovizIded::IEffectSettings::Ptr(effect));
        m_controller->GetTirvaneDrawer()->ApplyEffectsSettings(package, {});
    }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
    std::shared_ptr<IWorkspaceController> m_controller;
};

TEST_F(WorkspaceScaleWidgetDocumentTest, FrameSizeChangesKeepTheModeOnlyForATranspose)
{
    QPushButton info;
    // Set before the controller, so the button is already there when the first frame size is
    // reported.
    m_panel->SetInfoButton(&info);
    m_panel->SetState(WorkspaceScaleWidget::Fit);
    m_panel->SetWorkspaceController(m_controller);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return info.text() == QString::fromUtf8("192\u00D7108"); }));
    EXPECT_TRUE(Ui().fitSizeButton->isChecked());

    Apply(new DovizIded::TransposeSettings(Proc::SettingsEffectTranspose(1)));
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return info.text() == QString::fromUtf8("108\u00D7192"); }));
    EXPECT_TRUE(Ui().fitSizeButton->isChecked());

    Proc::SettingsResizer resize;
    resize.Mode = Proc::SettingsResizer::MODE_SIZE;
    resize.Fit = Proc::SettingsResizer::FIT_EXACT;
    // Exactly half of 108 by 192, so the proportions stay the same and only the size change can
    // end the Fit mode.
    resize.Width = 54;
    resize.Height = 96;
    resize.ExactWidth = true;
    resize.ExactHeight = true;
    Apply(new DovizIded::ResizeSettings(resize));
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return info.text() == QString::fromUtf8("54\u00D796"); }));
    EXPECT_TRUE(Ui().invisibleScaleBtn->isChecked());
}

TEST_F(WorkspaceScaleWidgetDocumentTest, TheListenerEndsWithTheDocumentChangeAndThePanel)
{
    const std::string path = Image("second");
    const std::shared_ptr<IWorkspaceController> second =
        WorkspaceController::Create(*m_documents, ioPath(path), std::string());
    // Changing to the second document must end the listening on the first, and destroying the
    // panel must end it on the second. Nothing is compared at the end: the test passes if both
    // announcements run through without reaching the destroyed panel.
    m_panel->SetWorkspaceController(m_controller);
    m_panel->SetWorkspaceController(second);
    m_panel.reset();
    // The documents' drawer events after the panel is gone reach only the listeners still there.
    AnnounceShape(*m_controller);
    AnnounceShape(*second);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
