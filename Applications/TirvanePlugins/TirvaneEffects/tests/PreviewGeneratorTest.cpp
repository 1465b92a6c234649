#include "EffectsTestSupport.h"

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/PreviewGenerator.h>

#include <TirvanePresetsUtil/Settings/IntensitySettingEmpty.h>

#include <EditCore/Packages/PreviewPolicy.h>

#include <PictureParams/SettingsEffectSepia.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using namespace Testing;

DovizIded::EffectsSettings Sepia()
{
    DovizIded::EffectsSettings settings;
    settings.GetEffects().push_back(
        DovizIded::IEffectSettings::CreateEffectSettings(Proc::SettingsEffectSepia::CLASS_ID));
    return settings;
}

// Without a document every thumbnail is the custom-preset picture, and the size needs no document.
TEST(PreviewGeneratorTest, NoDocumentGivesTheCustomPicture)
{
    PreviewGenerator generator;
    EXPECT_EQ(generator.GetPreviewSize(), QSize(210, 140));
    const QImage preview = generator.GetPreview(Sepia(), DovizIded::PreviewPolicy()).toImage();
    const QImage custom(QStringLiteral(":/TirvaneEffects/Background/Presets/customPreset.png"));
    ASSERT_FALSE(custom.isNull());
    EXPECT_EQ(preview.convertToFormat(QImage::Format_ARGB32), custom.convertToFormat(QImage::Format_ARGB32));
}

// The package index a thumbnail is rendered at: -1 while the current step is not the filters package
// (a fresh photo, after Confirm), that package's index while a filter is applied; every request renders
// at the tile's size, nothing is kept.
TEST(PreviewGeneratorTest, RendersAtTheFiltersPackageWhileOneIsApplied)
{
    auto document = std::make_shared<FiltersDocument>();
    PreviewGenerator generator;
    generator.SetWorkspaceController(document);
    EffectApplier applier;
    applier.SetWorkspaceController(document);
    const DovizIded::PreviewPolicy policy(1, 0, Proc::Color(18, 33, 52, 255), false);
    std::vector<int>& indices = document->drawer->previewIndices;

    const QPixmap fresh = generator.GetPreview(Sepia(), policy);
    EXPECT_EQ(fresh.size(), QSize(210, 140));
    generator.GetPreview(Sepia(), policy);
    EXPECT_EQ(indices, (std::vector<int>{-1, -1})) << "rendered twice";

    TirvanePresets::IntensitySettingEmpty none;
    ASSERT_TRUE(
        applier.ApplyEffect(DovizIded::IEffectSettings::ToConstList(Sepia().GetEffects()), none, "sepia"));
    const int package = document->real->GetTirvaneDrawer()->FindEffectsPackage(
        DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
    ASSERT_NE(package, -1);
    generator.GetPreview(Sepia(), policy);
    EXPECT_EQ(indices.back(), package);

    applier.Confirm();
    generator.GetPreview(Sepia(), policy);
    EXPECT_EQ(indices.back(), -1);
    for (const QSize& size : document->drawer->previewSizes)
        EXPECT_EQ(size, QSize(210, 140));
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
