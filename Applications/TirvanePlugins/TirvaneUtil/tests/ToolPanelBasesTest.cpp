// The tool-panel bases over a real document: the stroke of a slider change (open on the first move,
// closed or cancelled on release), its statistics event, the caption resets of both slider variants,
// reading the value back from settings, and the failures of the bindings.
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>
#include <TirvaneUtil/UI/Tools/OneAdjustEffectSettingsBaseWidget.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/SettingsEffectVibrance.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <QMouseEvent>
#include <QTest>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// The panels take this package name and SettingsOf writes it into the settings. Settings under any
// other name, such as "crop", must not move the slider.
const char* const PANEL_PACKAGE = "adjust";

// Counts the frame events of the document by kind.
class FrameKinds : public DovizIded::IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame& event) override
    {
        // The handler writes the counts and the test body reads them through Count, so both take
        // the lock and the events may come from another thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[event.kind];
    }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    // Previews are counted apart from the other frames, in an atomic that the stroke test polls
    // and sets back to 0 between its cases.
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override { ++temporary; }
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}
    int Count(int kind)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Looking up a kind that has not occurred yet inserts it with 0, so a test can take a
        // baseline before the first such frame. This is also why Count is not const.
        return m_counts[kind];
    }
    std::atomic<int> temporary{0};

private:
    std::mutex m_mutex;
    std::map<int, int> m_counts;
};

// Keeps each once-only event as one string, the event name and the setting name joined by a colon,
// so a slider bound as "strength" gives a string ending in ":strength".
class StatisticsProbe : public DovizIded::IStatisticsEventHandler
{
public:
    // Events of this kind are dropped, so an empty list says nothing about them.
    void TrackEventString(const std::string&, const DovizIded::ParamListString&) override {}
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.push_back(name + ":" + parameters.at(KEY_SETTING_NAME));
    }
    void ResetCache() override {}
    std::vector<std::string> events;
};

// A template, so that the same panel can be built over the plain and the compact slider. It holds
// the document weakly and does not keep the controller alive.
template <class Slider>
class VibrancePanel : public OneAdjustEffectSettingsBaseWidget<Slider>
{
public:
    VibrancePanel() : OneAdjustEffectSettingsBaseWidget<Slider>({PANEL_PACKAGE}, nullptr) {}
    std::weak_ptr<IWorkspaceController> document;

protected:
    // Gives the drawer the painter for the stroke's previews. Where the document is unset or
    // already gone, no painter is set.
    void BeforePaintStart() override
    {
        if (const auto controller = document.lock())
            controller->GetTirvaneDrawer()->SetSettingsPainter(
                DovizIded::SettingsPainterOneInputEffectStub::Create(), nullptr);
    }
};

// Ties the slider to the Strength field: the first function writes the slider's value into the
// effect, the second reads it back. The adjuster is tied to the slider passed here, so a panel
// must be given a binding made with its own address.
AdjustEffectSettings VibranceBinding(const AbstractSliderWidget* slider)
{
    const DovizIded::IEffectSettings::Ptr settings(new DovizIded::VibranceSettings());
    return AdjustEffectSettings(
        settings,
        {AdjustEffectSettings::Adjuster(
            "strength", slider,
            [](const DovizIded::IEffectSettings::Ptr& effect, int value) {
                // The cast is unchecked. It holds because the binding is built around a
                // VibranceSettings, so another effect type here needs its own casts in both
                // functions.
                static_cast<Proc::SettingsEffectVibrance&>(effect->GetEffectSettingsRef()).Strength = value;
            },
            [](const DovizIded::IEffectSettings::ConstPtr& effect) {
                return static_cast<const Proc::SettingsEffectVibrance&>(effect->GetEffectSettingsRef())
                    .Strength;
            })});
}

// Builds settings as they would come from a document. Without the effect the package is named but
// has an empty effect list, and the strength argument is ignored.
DovizIded::SettingsCore SettingsOf(const std::string& package, int strength, bool withEffect)
{
    DovizIded::SettingsCore core;
    core.GetEffectsSettings().GetPackage().SetName(package);
    if (withEffect) {
        Proc::SettingsEffectVibrance vibrance;
        vibrance.Strength = strength;
        core.GetEffectsSettings().GetEffects().push_back(
            DovizIded::IEffectSettings::Ptr(new DovizIded::VibranceSettings(vibrance)));
    }
    return core;
}

class ToolPanelBasesTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before it is saved.
        image.fill(QColor(120, 90, 60));
        const QString path = m_folder.filePath("images/panel.png");
        ASSERT_TRUE(image.save(path));
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_documents, ioPath(path.toStdString()), std::string());
        // The controller gets the address of a fixture member, so TearDown has to unregister it
        // while the controller still exists.
        m_controller->RegisterDrawerEventHandler(&m_frames);
    }
    void TearDown() override
    {
        m_controller->UnregisterDrawerEventHandler(&m_frames);
        // The controller goes before the provider it was created from, and the base fixture is
        // torn down last, the reverse of SetUp.
        m_controller.reset();
        m_documents.reset();
        ProviderFixture::TearDown();
    }
    // Readies a panel for a stroke: range -100 to 100, default 0, bound to itself. The panels are
    // locals of the tests, so they are gone before TearDown drops the document.
    template <class Slider>
    void Prepare(VibrancePanel<Slider>& panel)
    {
        panel.document = m_controller;
        panel.Initialize(-100, 100, 0, m_controller, VibranceBinding(&panel));
        panel.RegisterEventHandler(&m_statistics);
    }
    // The count belongs to the document and grows over a test, so the tests compare it with a
    // baseline and not with a fixed number.
    unsigned Steps() const { return m_controller->GetTirvaneDrawer()->GetStepCount(); }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
    std::shared_ptr<IWorkspaceController> m_controller;
    FrameKinds m_frames;
    StatisticsProbe m_statistics;
};

// Each case gets a new panel with press value 0, over the same document. Moves to 20 and 40 make
// one step, not two. Moves to 40 and back to 0 make none, yet the statistics event is still sent.
TEST_F(ToolPanelBasesTest, AStrokeOpensOnTheFirstMoveAndAReleaseAtThePressValueCancelsIt)
{
    struct Case
    {
        const char* name;
        std::vector<int> moves;
        unsigned addedSteps;
        bool reported;
    };
    const Case cases[] = {
        {"release without a move", {}, 0, false},
        {"moved and released elsewhere", {20, 40}, 1, true},
        {"moved and back to the press value", {40, 0}, 0, true},
    };
    for (const Case& c : cases) {
        VibrancePanel<AbstractSliderWidget> panel;
        Prepare(panel);
        // The probe is shared by the cases, so what an earlier one reported is dropped before this
        // stroke starts.
        m_statistics.events.clear();
        const unsigned steps = Steps();
        const int resets = m_frames.Count(DovizIded::IDrawerEventHandler::FrameReset);
        // The signals are emitted by hand in the order of a real drag: press, moves, release. The
        // first case has no move, so no stroke is opened at all.
        emit panel.valueChangeStarted();
        for (const int value : c.moves) {
            // The value is set before the signal, so the panel and the signal's argument agree.
            panel.SetValue(value);
            emit panel.valueChanging(value);
            EXPECT_TRUE(panel.IsStarted()) << c.name;
        }
        if (!c.moves.empty()) {
            // Wait for the preview, so that the cancel has one to take back.
            EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return m_frames.temporary > 0; })) << c.name;
        }
        emit panel.valueChangeFinished();
        EXPECT_FALSE(panel.IsStarted()) << c.name;
        EXPECT_EQ(Steps(), steps + c.addedSteps) << c.name;
        if (c.reported) {
            EXPECT_EQ(
                m_statistics.events,
                (std::vector<std::string>{DovizIded::IStatisticsEventHandler::NAME_EFFECT_ADJUST +
                                          DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED + ":strength"}))
                << c.name;
        } else {
            EXPECT_TRUE(m_statistics.events.empty()) << c.name;
        }
        if (c.reported && c.addedSteps == 0) {
            // The current frame is shown again instead of the last preview.
            EXPECT_TRUE(Zelbor::Testing::WaitFor([&] {
                return m_frames.Count(DovizIded::IDrawerEventHandler::FrameReset) > resets;
            })) << c.name;
        }
        // Without this the next case's wait for a preview would be met by a preview of this one.
        m_frames.temporary = 0;
    }
}

TEST_F(ToolPanelBasesTest, CaptionResetsAndDocumentChangesEndTheStroke)
{
    // Plain slider: a double click on the caption resets through a normal change; at the default, nothing.
    VibrancePanel<AbstractSliderWidget> plain;
    Prepare(plain);
    plain.SetValue(40);
    // Read after SetValue, so the one step expected below belongs to the reset alone.
    unsigned steps = Steps();
    emit plain.Label()->doubleClicked();
    EXPECT_EQ(plain.GetValue(), 0);
    EXPECT_EQ(Steps(), steps + 1);
    // The slider already stands at its default 0, so this second double click adds no step and the
    // count stays at one more than the baseline.
    emit plain.Label()->doubleClicked();
    EXPECT_EQ(Steps(), steps + 1);

    // A document change in the middle of a stroke ends its state.
    emit plain.valueChangeStarted();
    plain.SetValue(30);
    emit plain.valueChanging(30);
    ASSERT_TRUE(plain.IsStarted());
    plain.SetWorkspaceController({});
    EXPECT_FALSE(plain.IsStarted());
    // The panel has let go of the document, so the test itself cancels on the drawer, before the
    // compact panel starts its own stroke on it.
    m_controller->GetTirvaneDrawer()->Cancel(false);

    // Compact slider: a click on the caption ends the stroke only after the delay.
    VibrancePanel<CompactSliderWidget> compact;
    Prepare(compact);
    // sendEvent delivers the event before it returns and does not take ownership, so a stack event
    // will do and the caption has handled it when the helper returns.
    const auto captionClick = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(compact.Label(), &event);
    };
    steps = Steps();
    emit compact.valueChangeStarted();
    compact.SetValue(25);
    emit compact.valueChanging(25);
    captionClick(QEvent::MouseButtonRelease);
    // The release alone must not end the stroke yet, since a double click may still follow. Only
    // the wait on the next line sees it end.
    EXPECT_TRUE(compact.IsStarted());
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return !compact.IsStarted(); }));
    EXPECT_EQ(Steps(), steps + 1);

    // A double click within the delay cancels the stroke, restores the press value, then resets.
    emit compact.valueChangeStarted();
    compact.SetValue(60);
    emit compact.valueChanging(60);
    captionClick(QEvent::MouseButtonRelease);
    captionClick(QEvent::MouseButtonDblClick);
    captionClick(QEvent::MouseButtonRelease);
    // The cancel takes 60 back to the press value 25, and the reset then takes 25 to the default
    // 0. As 25 is not the default, that reset is a real change with a step of its own.
    EXPECT_EQ(compact.GetValue(), 0);
    EXPECT_FALSE(compact.IsStarted());
    EXPECT_EQ(Steps(), steps + 2);  // the cancelled stroke added none, the reset one
}

// The result tells whether the value read differs from the default, not from what was shown
// before: settings at 0 move the slider from 50 to 0 and still give false. A foreign package shows
// the default, but during a stroke it leaves the slider alone.
TEST_F(ToolPanelBasesTest, SetValueReadsItsOwnPackageOnly)
{
    VibrancePanel<AbstractSliderWidget> panel;
    Prepare(panel);
    struct Case
    {
        const char* name;
        DovizIded::SettingsCore settings;
        bool stroke;
        bool differs;
        int shown;
    };
    const Case cases[] = {
        {"own package", SettingsOf(PANEL_PACKAGE, 35, true), false, true, 35},
        {"own package at the default", SettingsOf(PANEL_PACKAGE, 0, true), false, false, 0},
        {"own package without the effect", SettingsOf(PANEL_PACKAGE, 35, false), false, false, 0},
        {"another package", SettingsOf("crop", 35, true), false, false, 0},
        {"another package during a stroke", SettingsOf("crop", 35, true), true, false, 50},
    };
    for (const Case& c : cases) {
        // The starting value 50 is neither the 35 in the settings nor the default 0, so a slider
        // that was read, reset or left alone can be told apart.
        panel.SetValue(50);
        if (c.stroke) {
            emit panel.valueChangeStarted();
            emit panel.valueChanging(50);
        }
        EXPECT_EQ(panel.SetValue(c.settings), c.differs) << c.name;
        EXPECT_EQ(panel.GetValue(), c.shown) << c.name;
        // No valueChangeFinished was emitted, so the stroke is ended by hand.
        if (c.stroke)
            panel.EffectStop(true);
    }
}

TEST_F(ToolPanelBasesTest, MissingPaintToolOrAdjusterFail)
{
    // An expired paint tool does not hinder construction or GetId; the failure comes only when the
    // paint tool is asked for.
    ToolWidget tool(DovizIded::IToolsId::Adjust, std::weak_ptr<IPaintTool>());
    EXPECT_EQ(tool.GetId(), DovizIded::IToolsId::Adjust);
    try {
        tool.GetPaintTool();
        ADD_FAILURE() << "no throw";
    } catch (const std::logic_error& e) {
        // rfind from position 0 matches only at the start, so the message must begin with this
        // text but may go on after it.
        EXPECT_EQ(std::string(e.what()).rfind("The PaintTool is not defined.", 0), 0U);
    }

    VibrancePanel<AbstractSliderWidget> panel;
    panel.setObjectName("vibranceSlider");
    AbstractSliderWidget other;
    try {
        // The binding names the other slider, so the panel finds no adjuster for itself and
        // Initialize throws. The object name set above is what the message must carry.
        panel.Initialize(-100, 100, 0, m_controller, VibranceBinding(&other));
        ADD_FAILURE() << "no throw";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("The adjuster for slider vibranceSlider must exist!"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
