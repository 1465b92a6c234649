// The button of one denoise preset, on the presets of the plug-in's configuration.
#include <TirvaneDenoise/UI/DenoiseToolsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetController.h>
#include <TirvaneDenoise/UI/EffectPresetItemWidget.h>
#include <TirvaneDenoise/UI/EffectPresetSettingsWidget.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>

#include <FormatInfo/Config/PresetConfig.h>

#include <QProxyStyle>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {
namespace {

using Model = TirvanePresets::EffectPresetModel;

// Counts the polishes of one widget.
class PolishCount : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    void polish(QWidget* widget) override
    {
        if (widget == watched)
            ++count;
        QProxyStyle::polish(widget);
    }

    QWidget* watched = nullptr;
    int count = 0;
};

// The style of the button follows whether its preset is applied, and is polished again only when that
// changes: a new polish of the button and its children takes about a tenth of a second, and the panel
// updates every button on each change of the chosen preset.
TEST(EffectPresetItemWidgetTest, TheStyleIsPolishedAgainOnlyForANewState)
{
    Model model(std::make_shared<EffectPresetControllerFactory>(), "EffectPresetItemWidgetTest");
    RudidUtil::Config::PresetConfig("EffectPresetItemWidgetTest")
        .Parse(model, DenoiseToolsWidget::RESOURCE_FOLDER, DenoiseToolsWidget::CONFIG_FILE, true);
    const QModelIndex preset = model.index(0, 0, model.index(0, 0));
    ASSERT_TRUE(preset.isValid());
    ASSERT_FALSE(preset.data(Model::AppliedRole).toBool());

    EffectPresetItemWidget button;
    auto* style = new PolishCount;
    style->setParent(&button);
    button.setStyle(style);
    button.SetPersistentIndex(QPersistentModelIndex(preset));
    style->watched = &button;
    style->count = 0;

    struct Step
    {
        const char* what;
        bool applied;
        int polishes;
    };
    const Step steps[] = {
        {"not applied again", false, 0},   {"applied", true, 1},    {"applied again", true, 1},
        {"applied a third time", true, 1}, {"taken off", false, 2}, {"still off", false, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        button.SetApplied(step.applied, true);
        EXPECT_EQ(button.IsApplied(), step.applied);
        EXPECT_EQ(button.property("Intensity").toString(), step.applied ? "true" : "false");
        EXPECT_EQ(style->count, step.polishes);
    }
    button.UpdateInfo();
    EXPECT_EQ(style->count, 2) << "an update that changes nothing";
}

}  // namespace
}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
