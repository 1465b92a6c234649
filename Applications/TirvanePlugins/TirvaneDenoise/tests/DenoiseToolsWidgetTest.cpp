// The denoise panel on real documents: the plug-in entry, the presets of the configuration, applying and
// tuning a preset through its button and slider popup, the neural denoise's return from a classic step,
// and the panel's document changes.
#include <TirvaneDenoise/RudidPlugin.h>
#include <TirvaneDenoise/UI/DenoiseToolsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetController.h>
#include <TirvaneDenoise/UI/EffectPresetItemWidget.h>
#include <TirvaneDenoise/UI/EffectPresetSettingsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetTabWidget.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBarController.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/IntensityWidget.h>
#include <TirvanePresetsUtil/EffectPresets/NewPresetDialog.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectDeepDenoiser.h>

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <PathHelper/ResourcePaths.h>

#include <Testing/EffectLibraries.h>
#include <Testing/PanelDocumentSwitch.h>
#include <Testing/QuestionAnswer.h>
#include <Testing/StandInModels.h>
#include <Testing/StepFrames.h>
#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {
namespace {

using Model = TirvanePresets::EffectPresetModel;
using Statistics = DovizIded::IStatisticsEventHandler;
using Drawer = DovizIded::IDovizIdedDrawer;

const QString ILLUMINATED_ROOM = QStringLiteral("Illuminated Room");
// A denoise of a whole 1200 x 900 photo took up to 34 s with four copies of these tests on a loaded
// machine: the waits for its end allow for that.
constexpr int LARGE_RENDER_MS = 120000;

class DenoiseToolsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget/PresetsInfo"));
    }

    void Open(int width = 160, int height = 120)
    {
        m_frames.reset();
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<DenoiseToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        // Registered after the panel: what it hears, the panel has heard.
        m_frames = std::make_unique<Testing::StepFrames>(m_document->document);
        m_panel->resize(330, 600);
        m_panel->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_frames.reset();
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
        QSettings().remove(QStringLiteral("Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget/PresetsInfo"));
    }

    Model& PresetModel() const { return m_panel->GetModel(); }
    QModelIndex Preset(const QString& name) const
    {
        const QModelIndex main = PresetModel().index(0, 0);
        for (int row = 0; row < PresetModel().rowCount(main); ++row) {
            const QModelIndex index = PresetModel().index(row, 0, main);
            if (index.data(Model::NameRole).toString() == name)
                return index;
        }
        ADD_FAILURE() << name.toStdString();
        return QModelIndex();
    }
    EffectPresetItemWidget* Button(const QModelIndex& preset) const
    {
        const auto& groups = m_panel->GetPresetList()->GetGroups();
        return groups.at(static_cast<std::size_t>(preset.parent().row()))
            ->buttons.at(static_cast<std::size_t>(preset.row()));
    }
    std::string CurrentPackage() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName();
    }
    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    // The steps are there and the denoise rendering them has ended.
    bool WaitForSteps(unsigned steps, int timeoutMs = 30000) const
    {
        return Testing::WaitForCondition([&] { return Steps() == steps && !m_panel->GetWork().IsBusy(); },
                                         timeoutMs);
    }
    // Applies the preset as one step and binds its slider popup to it; the popup's sliders, in order. The
    // panel has heard the step's frame, which loads the preset with the values the document carries: a
    // frame heard later would undo the tuning the test goes on with.
    void ApplyWithPopup(const QModelIndex& preset, EffectPresetSettingsWidget*& popup,
                        QList<AbstractSliderWidget*>& sliders) const
    {
        const unsigned steps = Steps();
        const int frames = m_frames->Steps();
        Button(preset)->click();
        ASSERT_TRUE(WaitForSteps(steps + 1));
        ASSERT_TRUE(m_frames->WaitForSteps(frames + 1)) << "the panel heard the step's frame";
        ASSERT_TRUE(Testing::WaitForCondition([&] { return Button(preset)->IsApplied(); }, 5000));
        popup = Button(preset)->GetSettingsWidget();
        ASSERT_NE(popup, nullptr);
        popup->SetPersistentIndex(QPersistentModelIndex(preset));
        sliders = popup->findChildren<AbstractSliderWidget*>();
        ASSERT_EQ(sliders.size(), 5);
    }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<DenoiseToolsWidget> m_panel;
    std::unique_ptr<Testing::StepFrames> m_frames;
};

TEST_F(DenoiseToolsWidgetTest, PluginOffersOneDenoiseToolThatRunsTheEmptyMode)
{
    Open();
    ASSERT_EQ(m_plugin->items.size(), 1u);
    EXPECT_EQ(m_plugin->items[0].toolId, DovizIded::IToolsId::Denoise);
    EXPECT_EQ(m_plugin->items[0].name, QStringLiteral("denoise"));

    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Denoise);
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::EMPTY);
}

// The six presets of the configuration with the sliders of the effects each holds, the user's group empty
// with its stub text, and the controllers' pictures and statistics.
TEST_F(DenoiseToolsWidgetTest, ConfigurationPresetsShowTheirEditors)
{
    Open();
    ASSERT_EQ(PresetModel().rowCount(QModelIndex()), 2);
    EXPECT_EQ(PresetModel().index(0, 0).data(Model::NameRole).toString(), QStringLiteral("Main presets"));
    EXPECT_TRUE(PresetModel().index(1, 0).data(Model::IdRole).toBool()) << "the user's group is editable";
    struct Case
    {
        QString name;
        std::vector<std::string> sliders;
        int sharpen;
    };
    const std::vector<std::string> classic = {"Luminance denoise", "Chromatic denoise", "Radius", "Sigma",
                                              "Sharpen"};
    const std::vector<std::string> dct = {"Luminance denoise", "Chromatic denoise", "Sigma", "Sharpen"};
    const std::vector<std::string> wavelet = {"Luminance denoise", "Chromatic denoise", "Sharpen"};
    const Case cases[] = {
        {ILLUMINATED_ROOM, classic, 0},           {QStringLiteral("Faint Lamplight"), classic, 0},
        {QStringLiteral("Dusk"), dct, 0},         {QStringLiteral("Party"), dct, 0},
        {QStringLiteral("Concert"), wavelet, 30}, {QStringLiteral("Night Scene"), wavelet, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QModelIndex preset = Preset(c.name);
        const auto sliders = preset.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>();
        std::vector<std::string> titles;
        for (const auto& slider : sliders)
            titles.push_back(slider.GetTitle());
        EXPECT_EQ(titles, c.sliders);
        ASSERT_FALSE(sliders.empty());
        EXPECT_EQ(sliders.back().Value(), c.sharpen) << "the sharpen amount the preset spells LUMA_SHARPEN";
        EXPECT_EQ(static_cast<int>(
                      preset.data(Model::IntensityTypeRole).value<TirvanePresets::IntensitySettingType>()),
                  1);
        EXPECT_FALSE(preset.data(Model::ImageRole).value<QImage>().isNull());
    }
    // "Radius" spans 1 to 20 on screen over the effect's 1 to 10: 2.9 shows as about 5.
    const auto room =
        Preset(ILLUMINATED_ROOM).data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>();
    EXPECT_EQ(room[2].Min(), 1);
    EXPECT_EQ(room[2].Max(), 20);
    EXPECT_NEAR(room[2].Value(), 5, 1);

    auto* stub = m_panel->GetPresetList()->widget(1)->findChild<QFrame*>(QStringLiteral("stubLabelFrame"));
    ASSERT_NE(stub, nullptr);
    m_panel->GetPresetList()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stub->isVisible());
    EXPECT_EQ(stub->findChild<QLabel*>(QStringLiteral("stubLabel"))->text(),
              QStringLiteral("There are no saved presets yet"));

    EffectPresetControllerFactory factory;
    const SP<TirvanePresets::IEffectPresetController> controller = factory.Create("anything");
    EXPECT_FALSE(controller->GetImage().isNull()) << "a preset without a picture shows custom.png";
    EXPECT_TRUE(factory.Clone(controller));
    EXPECT_FALSE(factory.Clone(nullptr));
}

// Clicking a preset applies it as one denoise step that shows it applied; one undo takes it away again.
TEST_F(DenoiseToolsWidgetTest, ClickingAPresetAppliesOneStepThatUndoRemoves)
{
    Open();
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    EffectPresetItemWidget* button = Button(room);
    button->click();
    ASSERT_TRUE(WaitForSteps(1));
    EXPECT_EQ(CurrentPackage(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);
    ASSERT_TRUE(Testing::WaitForCondition([&] { return button->IsApplied(); }, 5000));
    EXPECT_TRUE(room.data(Model::AppliedRole).toBool());
    ASSERT_EQ(m_document->statistics.Count(Statistics::NAME_DENOISE_APPLIED), 1u);
    for (const auto& event : m_document->statistics.events) {
        if (event.first == Statistics::NAME_DENOISE_APPLIED) {
            EXPECT_EQ(event.second.at(Statistics::KEY_EFFECT_NAME), ILLUMINATED_ROOM.toStdString());
        }
    }

    m_document->document->GetUndoEngine()->Undo();
    ASSERT_TRUE(WaitForSteps(0));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !button->IsApplied(); }, 5000));
    EXPECT_FALSE(room.data(Model::AppliedRole).toBool());
}

// What a preset button's bar shows over a render: each time it shows, and the values it shows meanwhile.
class BarWatch : public QObject
{
public:
    explicit BarWatch(QProgressBar* bar) : m_bar(bar)
    {
        bar->installEventFilter(this);
        QObject::connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
            if (m_bar->isVisible() && !shown.empty())
                shown.back().push_back(value);
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::Show)
            shown.emplace_back(1, m_bar->value());
        return false;
    }

    // The values of each showing, from the one it showed with.
    std::vector<std::vector<int>> shown;

private:
    QProgressBar* m_bar;
};

// A preset renders off the interface thread: the click returns with the denoise running. A preset clicked
// while it runs is not lost: the running render is asked to stop and the one clicked lands after it, the
// two as one step (the later takes the place of the earlier). Each button's bar shows from its click on;
// the replaced preset's bar goes at the second click and does not come back, while the second preset's
// shows at once, also while its render waits for the first one to stop, until its step is there.
TEST_F(DenoiseToolsWidgetTest, APresetRendersOffTheInterfaceThreadAndAPresetClickedMeanwhileFollowsIt)
{
    Open(1200, 900);
    // The editing window's progress views, as the buttons ask for them.
    ProgressBarController views;
    views.SetWorkspaceController(m_document->document);
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    const QModelIndex dusk = Preset(QStringLiteral("Dusk"));
    const auto bar = [&](const QModelIndex& preset) {
        return Button(preset)->findChild<QProgressBar*>(QStringLiteral("presetProgress"));
    };
    ASSERT_NE(bar(room), nullptr);
    ASSERT_NE(bar(dusk), nullptr);
    BarWatch roomBar(bar(room));
    BarWatch duskBar(bar(dusk));
    Button(room)->click();
    EXPECT_TRUE(m_panel->GetWork().IsBusy());
    EXPECT_TRUE(bar(room)->isVisible()) << "the bar shows from the click";
    // The render reports its progress: the bar of a preset replaced now used to stay where it was.
    ASSERT_TRUE(Testing::WaitForCondition(
        [&] { return bar(room)->value() > 0 || !m_panel->GetWork().IsBusy(); }, LARGE_RENDER_MS));
    ASSERT_TRUE(m_panel->GetWork().IsBusy()) << "the photo renders in more than one strip";
    Button(dusk)->click();
    EXPECT_TRUE(Button(dusk)->IsApplied()) << "the click is taken at once";
    EXPECT_FALSE(bar(room)->isVisible()) << "the replaced preset leaves no bar";
    EXPECT_TRUE(bar(dusk)->isVisible()) << "the bar of the preset clicked shows at once";
    ASSERT_TRUE(Testing::WaitForCondition(
        [&] { return Button(dusk)->IsApplied() && Steps() == 1u && !m_panel->GetWork().IsBusy(); },
        2 * LARGE_RENDER_MS));
    EXPECT_FALSE(Button(room)->IsApplied());
    EXPECT_EQ(m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetPresetId(),
              dusk.data(Model::IdRole).toString().toStdString());
    EXPECT_EQ(m_document->statistics.Count(Statistics::NAME_DENOISE_APPLIED), 2u);
    EXPECT_FALSE(bar(room)->isVisible());
    EXPECT_EQ(roomBar.shown.size(), 1u) << "the replaced render's reports showed nothing";
    EXPECT_FALSE(bar(dusk)->isVisible()) << "the bar went with the step";
    ASSERT_EQ(duskBar.shown.size(), 1u) << "the bar showed once, from the click to the step";
    EXPECT_TRUE(std::is_sorted(duskBar.shown.front().begin(), duskBar.shown.front().end()));

    // Once it has ended the next preset takes its place, again as one step.
    Button(room)->click();
    ASSERT_TRUE(Testing::WaitForCondition(
        [&] { return Button(room)->IsApplied() && !m_panel->GetWork().IsBusy(); }, LARGE_RENDER_MS));
    EXPECT_EQ(Steps(), 1u);
    EXPECT_FALSE(Button(dusk)->IsApplied());
    EXPECT_EQ(roomBar.shown.size(), 2u) << "the preset's bar shows for its own render again";
}

// The window shows another document while a preset renders (the user let the changes go when asked): the
// render is asked to stop and the panel lets the document go at once, without the render's step, rather
// than after the rest of the render. Bound again to the same document, the panel waits for the step.
TEST_F(DenoiseToolsWidgetTest, ARenderOnADocumentThePanelLeavesIsStopped)
{
    Open(1200, 1100);
    ProgressBarController views;
    views.SetWorkspaceController(m_document->document);
    const auto presetId = [&] {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetPresetId();
    };
    const auto beginRender = [&](const QModelIndex& preset) {
        Button(preset)->click();
        ASSERT_TRUE(m_panel->GetWork().IsBusy());
        // The render has begun: the bar on the button shows.
        auto* progress = Button(preset)->findChild<QProgressBar*>(QStringLiteral("presetProgress"));
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(Testing::WaitForCondition([&] { return progress->isVisible(); }, LARGE_RENDER_MS));
    };

    const QModelIndex dusk = Preset(QStringLiteral("Dusk"));
    beginRender(dusk);
    m_panel->SetWorkspaceController(m_document->document);
    EXPECT_FALSE(m_panel->GetWork().IsBusy());
    EXPECT_EQ(Steps(), 1u) << "the same document: the step is there";
    EXPECT_EQ(presetId(), dusk.data(Model::IdRole).toString().toStdString());

    beginRender(Preset(ILLUMINATED_ROOM));
    m_panel->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_FALSE(m_panel->GetWork().IsBusy());
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(presetId(), dusk.data(Model::IdRole).toString().toStdString())
        << "another document: the render was stopped, without a step";
}

// A preset's rendering, started by its click or by its intensity's release, shows its progress in a bar
// along the button's bottom edge, which moves with the denoise's strips and goes when the step is there;
// no modal progress dialog comes up, so the window's keys and clicks go on being heard.
TEST_F(DenoiseToolsWidgetTest, APresetsRenderingShowsItsProgressOnItsButton)
{
    // Tall enough for the denoise to run in two strips.
    Open(1200, 1100);
    // The size the editing view shows the photo at: a drag's previews render at it, as in the window,
    // and not at the photo's own size before the release's render.
    m_document->Drawer()->SetPreviewSize(330, 300);
    // The editing window's progress views, as the buttons ask for them.
    ProgressBarController views;
    views.SetWorkspaceController(m_document->document);
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    auto* progress = Button(room)->findChild<QProgressBar*>(QStringLiteral("presetProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    // What the bar shows is taken as it changes: on a loaded machine the interface thread may hear the
    // start, the steps and the end of a short render in one turn of its loop.
    int most = -1;
    const QMetaObject::Connection moved =
        QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
            if (progress->isVisible())
                most = std::max(most, value);
        });
    const auto watch = [&](unsigned steps) {
        most = -1;
        bool modal = false;
        const bool ended = Testing::WaitForCondition(
            [&] {
                if (progress->isVisible())
                    most = std::max(most, progress->value());
                modal = modal || QApplication::activeModalWidget() != nullptr;
                return most >= 0 && !progress->isVisible();
            },
            LARGE_RENDER_MS);
        EXPECT_TRUE(ended) << "the bar showed and went";
        EXPECT_GT(most, 0) << "the bar moved before the end";
        EXPECT_FALSE(modal) << "a modal dialog came up";
        EXPECT_TRUE(WaitForSteps(steps, LARGE_RENDER_MS));
        const QRect bar = progress->geometry();
        EXPECT_TRUE(bar.left() >= 0 && bar.right() < Button(room)->width() &&
                    bar.bottom() < Button(room)->height())
            << "the bar lies within the button";
    };

    {
        SCOPED_TRACE("the preset's click");
        Button(room)->click();
        ASSERT_TRUE(m_panel->GetWork().IsBusy());
        watch(1);
    }

    auto* intensity =
        Button(room)->findChild<TirvanePresets::IntensityWidget*>(QStringLiteral("intensitySlider"));
    ASSERT_NE(intensity, nullptr);
    emit intensity->sliderPressed();
    intensity->setValue(intensity->minimum() + (intensity->value() - intensity->minimum()) / 3);
    SCOPED_TRACE("the intensity's release");
    emit intensity->sliderReleased();
    ASSERT_TRUE(m_panel->GetWork().IsBusy());
    watch(2);
    QObject::disconnect(moved);
}

// Every preset of the configuration, its effects one after another: its button's bar shows once for the
// render and moves from its start to its end, never back (a bar that filled and began again would tell
// the user the work was done).
TEST_F(DenoiseToolsWidgetTest, EveryPresetsBarShowsOnceAndNeverGoesBack)
{
    // Tall enough for each effect of a preset to report several steps of its work.
    Open(48, 1100);
    ProgressBarController views;
    views.SetWorkspaceController(m_document->document);
    const QModelIndex main = PresetModel().index(0, 0);
    ASSERT_GE(PresetModel().rowCount(main), 6);
    for (int row = 0; row < PresetModel().rowCount(main); ++row) {
        const QModelIndex preset = PresetModel().index(row, 0, main);
        SCOPED_TRACE(preset.data(Model::NameRole).toString().toStdString());
        auto* progress = Button(preset)->findChild<QProgressBar*>(QStringLiteral("presetProgress"));
        ASSERT_NE(progress, nullptr);
        BarWatch watch(progress);
        Button(preset)->click();
        ASSERT_TRUE(Testing::WaitForCondition(
            [&] {
                return Button(preset)->IsApplied() && !m_panel->GetWork().IsBusy() && !progress->isVisible();
            },
            LARGE_RENDER_MS));
        ASSERT_EQ(watch.shown.size(), 1u) << "the bar showed once";
        const std::vector<int>& values = watch.shown.front();
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_LE(values[i - 1], values[i]) << "value " << i;
        EXPECT_GT(values.back(), 0) << "the bar moved";
    }
}

// The busy cursor shows.
bool BusySign()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// Releasing a preset's intensity slider, or a slider of its popup, renders the photo off the interface
// thread: the release returns with the work running under the busy cursor, and the value lands as one
// step of its own. One undo shows the photo as before the release, one redo the released value. A drag
// released while an earlier release renders is rendered after it.
TEST_F(DenoiseToolsWidgetTest, AnIntensityDragEndsOffTheInterfaceThreadAsOneStep)
{
    Open(640, 480);
    EffectPresetSettingsWidget* popup = nullptr;
    QList<AbstractSliderWidget*> sliders;
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    ApplyWithPopup(room, popup, sliders);
    auto* intensity =
        Button(room)->findChild<TirvanePresets::IntensityWidget*>(QStringLiteral("intensitySlider"));
    ASSERT_NE(intensity, nullptr);
    const SP<Drawer> drawer = m_document->Drawer();
    const SP<DovizIded::IDovizIdedUndoBase> undo = m_document->document->GetUndoEngine();
    const auto blend = [&] {
        return drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetBlendValue();
    };
    const int applied = room.data(Model::IntensityRole).toInt();
    const int appliedBlend = blend();
    const int low = intensity->minimum() + (applied - intensity->minimum()) / 3;
    const int lower = intensity->minimum();
    ASSERT_NE(low, applied);
    ASSERT_NE(lower, low);

    // A drag to a lower value, released.
    int frames = m_frames->Steps();
    intensity->setValue((applied + low) / 2);
    intensity->setValue(low);
    emit intensity->sliderReleased();
    EXPECT_TRUE(m_panel->GetWork().IsBusy()) << "the release returns while its render runs";
    EXPECT_TRUE(BusySign());
    ASSERT_TRUE(WaitForSteps(2, LARGE_RENDER_MS));
    ASSERT_TRUE(m_frames->WaitForSteps(frames + 1));
    EXPECT_FALSE(BusySign());
    EXPECT_EQ(CurrentPackage(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);
    const int lowBlend = blend();
    EXPECT_NE(lowBlend, appliedBlend);
    EXPECT_EQ(room.data(Model::IntensityRole).toInt(), low);

    undo->Undo();
    ASSERT_TRUE(WaitForSteps(1));
    EXPECT_EQ(blend(), appliedBlend) << "one undo: the preset as applied before the drag";
    undo->Redo();
    ASSERT_TRUE(WaitForSteps(2));
    EXPECT_EQ(blend(), lowBlend) << "one redo: the released value";

    // A second drag released while the first one renders stops that render, which adds no step: the
    // second renders as the next step. The document reports to a progress controller that can be stopped,
    // as it does under the window's progress bar.
    m_document->document->SetProgressController(
        SP<Core::IProgressController>(new ProgressController(nullptr)));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return Button(room)->IsApplied(); }, 5000));
    frames = m_frames->Steps();
    intensity->setValue(applied);
    emit intensity->sliderReleased();
    ASSERT_TRUE(m_panel->GetWork().IsBusy());
    intensity->setValue(lower);
    emit intensity->sliderReleased();
    ASSERT_TRUE(WaitForSteps(3, LARGE_RENDER_MS));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return room.data(Model::IntensityRole).toInt() == lower; },
                                          LARGE_RENDER_MS));
    EXPECT_EQ(CurrentPackage(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);
    EXPECT_EQ(drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetPresetId(),
              room.data(Model::IdRole).toString().toStdString());
    const int lowerBlend = blend();
    EXPECT_NE(lowerBlend, lowBlend);
    undo->Undo();
    ASSERT_TRUE(WaitForSteps(2));
    EXPECT_EQ(blend(), lowBlend) << "the first of the two releases made no step";
    undo->Redo();
    ASSERT_TRUE(WaitForSteps(3));
    EXPECT_EQ(blend(), lowerBlend);

    // A slider of the popup, released: the preset renders again with it, off the interface thread.
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !popup->IsRunning() && Button(room)->IsApplied(); },
                                          LARGE_RENDER_MS));
    const int value = sliders[0]->GetValue() == 10 ? 20 : 10;
    emit sliders[0]->valueChanging(value);
    emit sliders[0]->valueChangeFinished();
    EXPECT_TRUE(m_panel->GetWork().IsBusy()) << "the popup's release returns while its render runs";
    EXPECT_TRUE(BusySign());
    EXPECT_TRUE(popup->IsRunning());
    // The frame of the undo before, heard only now: it leaves the value just released and the render on.
    DovizIded::IDrawerEventHandler::DrawerEventFrame late;
    late.kind = DovizIded::IDrawerEventHandler::FrameNewStep;
    m_panel->HandleFrame(late);
    QCoreApplication::processEvents();
    EXPECT_EQ(room.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>()[0].Value(), value);
    EXPECT_TRUE(popup->IsRunning() || !m_panel->GetWork().IsBusy());
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !m_panel->GetWork().IsBusy() && !popup->IsRunning(); },
                                          LARGE_RENDER_MS));
    EXPECT_EQ(CurrentPackage(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);
    EXPECT_EQ(room.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>()[0].Value(), value);
}

// The slider popup: dragging writes the values on every step and renders nothing; releasing renders with
// the progress shown and the controls off until the end; a late 0 leaves the bar full; Reset follows the
// difference from the preset's values and brings them back.
TEST_F(DenoiseToolsWidgetTest, TheSliderPopupTunesThePresetItShows)
{
    Open();
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    const int frames = m_frames->Steps();
    Button(room)->click();
    ASSERT_TRUE(WaitForSteps(1));
    // The panel has heard the step's frame, which loads the preset's values: heard after the tuning below
    // (a fixed wait was too short on a loaded machine), it would put them back.
    ASSERT_TRUE(m_frames->WaitForSteps(frames + 1)) << "the panel heard the step's frame";
    ASSERT_TRUE(Testing::WaitForCondition([&] { return Button(room)->IsApplied(); }, 5000));
    EffectPresetSettingsWidget* popup = Button(room)->GetSettingsWidget();
    ASSERT_NE(popup, nullptr);
    popup->SetPersistentIndex(QPersistentModelIndex(room));
    auto sliders = popup->findChildren<AbstractSliderWidget*>();
    ASSERT_EQ(sliders.size(), 5);
    auto* reset = popup->findChild<QToolButton*>(QStringLiteral("resetSettings"));
    auto* add = popup->findChild<QToolButton*>(QStringLiteral("addNewPreset"));
    auto* bar = popup->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    EXPECT_FALSE(reset->isEnabled()) << "at the preset's values";

    emit sliders[0]->valueChanging(40);
    emit sliders[0]->valueChanging(41);
    EXPECT_EQ(room.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>()[0].Value(), 41);
    QCoreApplication::processEvents();
    EXPECT_EQ(Steps(), 1u) << "a drag renders nothing";
    EXPECT_TRUE(reset->isEnabled());

    QSignalSpy menu(popup, &EffectPresetSettingsWidget::enableWindow);
    emit sliders[0]->valueChangeFinished();
    EXPECT_TRUE(popup->IsRunning());
    EXPECT_EQ(menu.count(), 0) << "the render leaves the menu bar on";
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(sliders[0]->isEnabled());
    // The editing core reports no end of the rendering: the frame of its step ends it.
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !popup->IsRunning(); }, 30000));
    EXPECT_EQ(room.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>()[0].Value(), 41);
    popup->OnStarted();
    popup->SetValue(100);
    popup->OnFinished(Core::NotifyFinished);
    popup->SetValue(0);
    EXPECT_EQ(bar->value(), 100) << "a late 0 leaves the bar full";
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(sliders[0]->isEnabled());

    reset->click();
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_NE(room.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>()[0].Value(), 41);
}

// Renderings started from the open slider pop-up show their progress in it and leave it as it was: it
// keeps its height and its place beside the preset, "Add new preset" inside the window.
TEST_F(DenoiseToolsWidgetTest, TheSliderPopupKeepsItsSizeAndPlaceOverRenderings)
{
    Open();
    QWidget window;
    window.resize(400, 560);
    m_panel->setParent(&window);
    m_panel->setGeometry(0, 0, 400, 560);
    m_panel->show();
    window.show();
    EffectPresetSettingsWidget* popup = nullptr;
    QList<AbstractSliderWidget*> sliders;
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    ApplyWithPopup(room, popup, sliders);
    auto* opener = Button(room)->findChild<QToolButton*>(QStringLiteral("settingsBtn"));
    ASSERT_NE(opener, nullptr);
    opener->click();
    QCoreApplication::processEvents();
    QWidget* shown = popup->window();
    ASSERT_TRUE(shown->isVisible());
    const QSize before = shown->size();
    auto* add = popup->findChild<QToolButton*>(QStringLiteral("addNewPreset"));
    for (int run = 0; run < 3; ++run) {
        popup->OnStarted();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.geometry().contains(shown->geometry())) << run;
        popup->OnFinished(Core::NotifyFinished);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown->size(), before) << run;
        EXPECT_TRUE(window.geometry().contains(shown->geometry())) << run;
    }
    const QRect addRect(add->mapToGlobal(QPoint()), add->size());
    EXPECT_TRUE(window.geometry().contains(addRect));
    m_panel->setParent(nullptr);
}

// The neural denoise asked for on a classic denoise step returns to the step before it and is applied
// once, at the next frame; neither later frames nor another document run it again.
TEST_F(DenoiseToolsWidgetTest, TheNeuralDenoiseOnAClassicStepRunsOnceAfterTheReturn)
{
    Open();
    Button(Preset(ILLUMINATED_ROOM))->click();
    ASSERT_TRUE(WaitForSteps(1));
    QCoreApplication::processEvents();

    m_panel->ApplyDeepDenoise();
    EXPECT_TRUE(m_panel->IsNeuralDenoisePending());
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !m_panel->IsNeuralDenoisePending(); }, 30000));
    EXPECT_EQ(m_document->statistics.Count(Statistics::NAME_AI_DENOISE_APPLIED), 1u);
    QCoreApplication::processEvents();
    EXPECT_NE(CurrentPackage(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);

    // Later edits and undos run no neural denoise that nobody asked for.
    m_document->document->GetUndoEngine()->Undo();
    QCoreApplication::processEvents();
    Testing::WaitForCondition([] { return false; }, 300);
    EXPECT_EQ(m_document->statistics.Count(Statistics::NAME_AI_DENOISE_APPLIED), 1u);

    // A request left waiting does not follow to another document, nor past leaving the tool.
    Button(Preset(QStringLiteral("Dusk")))->click();
    Testing::WaitForCondition(
        [&] { return CurrentPackage() == Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE; }, 30000);
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Crop);
    EXPECT_FALSE(m_panel->IsNeuralDenoisePending());
}

// On a step that is not a classic denoise the neural denoise goes on at once as its own package.
TEST_F(DenoiseToolsWidgetTest, TheNeuralDenoiseOnAnotherStepIsAppliedAtOnce)
{
    Open();
    m_panel->ApplyDeepDenoise();
    EXPECT_FALSE(m_panel->IsNeuralDenoisePending());
    EXPECT_EQ(m_document->statistics.Count(Statistics::NAME_AI_DENOISE_APPLIED), 1u);
    for (const auto& event : m_document->statistics.events) {
        if (event.first == Statistics::NAME_AI_DENOISE_APPLIED) {
            EXPECT_TRUE(event.second.empty());
        }
    }
}

// Unsaved slider values survive a new binding of the document (its frame hook runs with kind 0) and go
// when the document is refreshed as a whole (Reset All).
TEST_F(DenoiseToolsWidgetTest, UserChangesGoOnlyWithARefresh)
{
    Open();
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    const int frames = m_frames->Steps();
    Button(room)->click();
    ASSERT_TRUE(WaitForSteps(1));
    ASSERT_TRUE(m_frames->WaitForSteps(frames + 1)) << "the panel heard the step's frame";
    ASSERT_TRUE(Testing::WaitForCondition([&] { return Button(room)->IsApplied(); }, 5000));
    auto sliders = room.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>();
    sliders[0].SetValue(sliders[0].Value() + 10);
    PresetModel().setData(room, QVariant::fromValue(sliders), Model::SettingsRole);
    ASSERT_TRUE(PresetModel().HasUnsavedChanges());

    m_panel->SetWorkspaceController(m_document->document);
    EXPECT_TRUE(PresetModel().HasUnsavedChanges()) << "a new binding discards nothing";

    m_document->document->GetUndoEngine()->ResetEffectsPackage(
        DovizIded::ResetPackageRequest(-1, false, false, DovizIded::ToolsId(-1)));
    EXPECT_TRUE(Testing::WaitForCondition([&] { return !PresetModel().HasUnsavedChanges(); }, 30000));
    EXPECT_FALSE(Button(room)->IsApplied());
}

// Without a document the panel's slots and its frame hook do nothing (they used to throw into the loop).
TEST_F(DenoiseToolsWidgetTest, WithoutADocumentNothingHappens)
{
    Open();
    m_panel->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_NO_THROW(m_panel->ApplyDeepDenoise());
    EXPECT_FALSE(m_panel->IsNeuralDenoisePending());
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Denoise);
    EXPECT_NO_THROW(m_panel->ActivatePreset(DenoiseToolsWidget::NO_PRESET));
}

// User presets: a new one opens the user's tab with its button in view and the stub text gone; applying
// it is counted without the preset's name; deleting asks first, and the last one gone brings the stub back.
TEST_F(DenoiseToolsWidgetTest, UserPresetsComeAndGoOnTheirOwnTab)
{
    Open();
    EffectPresetTabWidget* list = m_panel->GetPresetList();
    auto* stub = list->widget(1)->findChild<QFrame*>(QStringLiteral("stubLabelFrame"));
    auto* area = qobject_cast<QScrollArea*>(list->widget(1));
    ASSERT_NE(stub, nullptr);
    ASSERT_NE(area, nullptr);
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    const QModelIndex user = PresetModel().index(1, 0);
    for (int i = 0; i < 6; ++i) {
        list->setCurrentIndex(0);
        const QString name = QStringLiteral("Mine %1").arg(i);
        PresetModel().setData(room, name, Model::AddUserPresetRole);
        QCoreApplication::processEvents();
        ASSERT_EQ(PresetModel().rowCount(user), i + 1);
        EXPECT_EQ(list->currentIndex(), 1) << name.toStdString();
        EXPECT_TRUE(stub->isHidden());
        // The new button lies within the tab's visible part.
        const QModelIndex added = PresetModel().index(i, 0, user);
        EXPECT_EQ(added.data(Model::NameRole).toString(), name);
        EffectPresetItemWidget* button = Button(added);
        const auto shown = [&] {
            return area->viewport()->rect().contains(
                QRect(button->mapTo(area->viewport(), QPoint(0, 0)), button->size()));
        };
        EXPECT_TRUE(QTest::qWaitFor(shown, 5000)) << name.toStdString();
    }

    Button(PresetModel().index(0, 0, user))->click();
    ASSERT_TRUE(WaitForSteps(1));
    ASSERT_EQ(m_document->statistics.Count(Statistics::NAME_DENOISE_APPLIED), 1u);
    for (const auto& event : m_document->statistics.events) {
        if (event.first == Statistics::NAME_DENOISE_APPLIED) {
            EXPECT_TRUE(event.second.empty()) << "a user preset is counted without its name";
        }
    }

    for (const QString& press : {QStringLiteral("No"), QStringLiteral("Yes")}) {
        const int rows = PresetModel().rowCount(user);
        Testing::Answer answer;
        answer.press = press;
        Testing::AnswerNextBox(answer);
        Button(PresetModel().index(0, 0, user))->OnDeleteTrigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(answer.asked);
        EXPECT_EQ(answer.title, QStringLiteral("Preset deletion"));
        EXPECT_EQ(answer.text, QStringLiteral("Are you sure to delete this preset?"));
        EXPECT_EQ(PresetModel().rowCount(user), press == QStringLiteral("No") ? rows : rows - 1);
    }
    while (PresetModel().rowCount(user) > 0) {
        EXPECT_TRUE(stub->isHidden());
        PresetModel().removeRows(0, 1, user);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(stub->isHidden()) << "no user presets: the stub text again";
}

// The "Sharpen" slider moves both sharpen amounts of the smart blur together and holds both radii at 100.
TEST_F(DenoiseToolsWidgetTest, TheSharpenSliderMovesBothAmounts)
{
    Open();
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    EffectPresetSettingsWidget* popup = nullptr;
    QList<AbstractSliderWidget*> sliders;
    ASSERT_NO_FATAL_FAILURE(ApplyWithPopup(room, popup, sliders));
    emit sliders[4]->valueChanging(50);
    emit sliders[4]->valueChangeFinished();
    const auto sharpened = [this] {
        const DovizIded::EffectsSettings current =
            m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
        const auto found =
            DovizIded::IEffectSettings::Find(current.GetEffects(), Proc::SettingsEffectSmartBlur::CLASS_ID);
        return found ? dynamic_cast<const Proc::SettingsEffectSmartBlur&>(found->GetEffectSettingsRef())
                     : Proc::SettingsEffectSmartBlur();
    };
    ASSERT_TRUE(Testing::WaitForCondition([&] { return sharpened().LumaSharpen == 50; }, 30000));
    const Proc::SettingsEffectSmartBlur smart = sharpened();
    EXPECT_EQ(smart.ChromaSharpen, 50);
    EXPECT_EQ(smart.LumaRadius, 100);
    EXPECT_EQ(smart.ChromaRadius, 100);
}

// Return in the slider popup acts as Add new preset: the tuned values become a user preset under the name
// given, and the creation is counted. While a rendering runs the popup refuses to close.
TEST_F(DenoiseToolsWidgetTest, ReturnInThePopupAddsAPresetAndARenderingKeepsItOpen)
{
    Open();
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    EffectPresetSettingsWidget* popup = nullptr;
    QList<AbstractSliderWidget*> sliders;
    ASSERT_NO_FATAL_FAILURE(ApplyWithPopup(room, popup, sliders));
    emit sliders[0]->valueChanging(37);
    ASSERT_TRUE(PresetModel().HasUnsavedChanges());

    std::vector<std::string> tracked;
    QObject::connect(popup, &EffectPresetSettingsWidget::trackEventString,
                     [&tracked](const std::string& name, const DovizIded::ParamListString& parameters) {
                         EXPECT_TRUE(parameters.empty());
                         tracked.push_back(name);
                     });
    // The name is typed once the create dialog shows: an event loop run before it (a late event of the
    // document on a busy machine) finds none yet and looks again.
    bool named = false;
    // Its end, with the test's, stops the looking.
    QObject looking;
    std::function<void()> name;
    name = [&named, &name, &looking] {
        auto* dialog = qobject_cast<TirvanePresets::NewPresetDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, &looking, name);
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Tuned room"));
        named = true;
        dialog->accept();
    };
    QTimer::singleShot(20, &looking, name);
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(named) << "Return opened the create dialog";
    const QModelIndex user = PresetModel().index(1, 0);
    ASSERT_EQ(PresetModel().rowCount(user), 1);
    const QModelIndex tuned = PresetModel().index(0, 0, user);
    EXPECT_EQ(tuned.data(Model::NameRole).toString(), QStringLiteral("Tuned room"));
    EXPECT_EQ(tuned.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>()[0].Value(), 37);
    EXPECT_EQ(tracked, std::vector<std::string>{Statistics::NAME_DENOISE_PRESET_CREATED});

    QWidget* holder = popup->parentWidget();
    ASSERT_NE(holder, nullptr);
    holder->show();
    QCoreApplication::processEvents();
    emit sliders[0]->valueChangeFinished();
    ASSERT_TRUE(popup->IsRunning());
    holder->close();
    EXPECT_TRUE(holder->isVisible()) << "closed during a rendering";
    popup->OnFinished(Core::NotifyFinished);
    holder->close();
    EXPECT_FALSE(holder->isVisible());
}

// The neural denoise's package: the denoiser alone with the downloaded libraries folder, three channels and
// at most 3072 x 3072, under the neural package's name, with the trailing flag cleared.
TEST_F(DenoiseToolsWidgetTest, TheNeuralDenoisePackageCarriesTheLibrariesFolder)
{
    Open();
    // The neural effects, and stand-ins for the two models the denoiser reads.
    std::string unavailable = Testing::LoadEffectLibraries({"StockFx", "NetFx", "ImageFx"});
    if (unavailable.empty())
        unavailable =
            Testing::InstallStandInModels(QStringLiteral(":/testmodels/make_wrapper_models.py"),
                                          {{"half_3", "DeepDenoiser"}, {"plus_quarter_3", "DeepDeblurer"}});
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    m_panel->ApplyDeepDenoise();
    ASSERT_TRUE(WaitForSteps(1));
    const DovizIded::EffectsSettings applied = m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(applied.GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_DENOISE);
    EXPECT_FALSE(applied.IsEnabled());
    ASSERT_EQ(applied.GetEffects().size(), 1u);
    const auto& neural = dynamic_cast<const Proc::SettingsEffectDeepDenoiser&>(
        applied.GetEffects()[0]->GetEffectSettingsRef());
    EXPECT_EQ(neural.modelPath, RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    EXPECT_EQ(neural.channels, 3);
    EXPECT_EQ(neural.maxWidth, 3072);
    EXPECT_EQ(neural.maxHeight, 3072);
}

// Every slider variable of the configuration reaches a parameter of its effect.
TEST_F(DenoiseToolsWidgetTest, EveryEditorVariableReachesItsEffect)
{
    QFile file(QStringLiteral(":/TirvaneDenoise/configs/Denoise-utf8-rudid.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject editors = QJsonDocument::fromJson(file.readAll())
                                    .object()
                                    .value(QStringLiteral("config"))
                                    .toObject()
                                    .value(QStringLiteral("settingsEditors"))
                                    .toObject();
    ASSERT_EQ(editors.size(), 8);
    int variables = 0;
    for (const QJsonValue& editor : editors) {
        const QJsonObject slider = editor.toObject().value(QStringLiteral("sliderSetting")).toObject();
        const std::string effect = slider.value(QStringLiteral("name")).toString().toStdString();
        const QJsonObject data = slider.value(QStringLiteral("data")).toObject();
        for (const QJsonValue& variable : data.value(QStringLiteral("variables")).toObject()) {
            const std::string setting =
                variable.toObject().value(QStringLiteral("setting")).toString().toStdString();
            EXPECT_TRUE(InvokeEffectHelper::MethodExists(setting, effect)) << effect << " " << setting;
            ++variables;
        }
    }
    EXPECT_EQ(variables, 11);
}

// A panel given another document no longer hears the first one's steps, nor any once it is gone.
TEST_F(DenoiseToolsWidgetTest, APanelHearsItsLastDocumentOnly)
{
    Testing::ExpectThePanelHearsItsLastDocumentOnly<DenoiseToolsWidget>();
}

}  // namespace
}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
