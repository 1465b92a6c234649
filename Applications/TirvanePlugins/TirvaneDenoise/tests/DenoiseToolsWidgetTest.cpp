// The denoise panel on real documents: the plug-in entry, the presets of the configuration, applying and
// tuning a preset through its button and slider popup, the neural denoise's return from a classic step,
// and the panel's document changes.
#include <TirvaneDenoise/RudidPlugin.h>
#include <TirvaneDenoise/UI/DenoiseToolsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetController.h>
#include <TirvaneDenoise/UI/EffectPresetItemWidget.h>
#include <TirvaneDenoise/UI/EffectPresetSettingsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetTabWidget.h>

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/ToolPanelDocument.h>

#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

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

class DenoiseToolsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget/PresetsInfo"));
    }

    void Open(int width = 160, int height = 120)
    {
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<DenoiseToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->resize(330, 600);
        m_panel->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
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
    bool WaitForSteps(unsigned steps) const
    {
        return Testing::WaitForCondition([&] { return Steps() == steps; }, 30000);
    }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<DenoiseToolsWidget> m_panel;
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

// The slider popup: dragging writes the values on every step and renders nothing; releasing renders with
// the progress shown and the controls off until the end; a late 0 leaves the bar full; Reset follows the
// difference from the preset's values and brings them back.
TEST_F(DenoiseToolsWidgetTest, TheSliderPopupTunesThePresetItShows)
{
    Open();
    const QModelIndex room = Preset(ILLUMINATED_ROOM);
    Button(room)->click();
    ASSERT_TRUE(WaitForSteps(1));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return Button(room)->IsApplied(); }, 5000));
    Testing::WaitForCondition([] { return false; }, 200);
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

    emit sliders[0]->valueChangeFinished();
    EXPECT_TRUE(popup->IsRunning());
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
    Button(room)->click();
    ASSERT_TRUE(WaitForSteps(1));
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

}  // namespace
}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
