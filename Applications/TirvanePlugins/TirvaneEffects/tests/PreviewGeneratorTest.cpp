#include "EffectsTestSupport.h"

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/PreviewGenerator.h>

#include <TirvanePresetsUtil/Settings/IntensitySettingEmpty.h>

#include <EditCore/Packages/PreviewPolicy.h>

#include <PictureParams/SettingsEffectSepia.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>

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

// The gallery's thumbnails come from the generator's threads: a request answers at once (no picture the
// first time), previewsReady follows, and the next request gives the picture without rendering again.
// Once the document has changed, the earlier picture stands in while the new one is rendered.
TEST(PreviewGeneratorTest, RequestsRenderInTheBackgroundOncePerStateOfTheDocument)
{
    auto document = std::make_shared<FiltersDocument>();
    PreviewGenerator generator;
    generator.SetWorkspaceController(document);
    const DovizIded::PreviewPolicy policy(1, 0, Proc::Color(18, 33, 52, 255), false);
    const std::vector<int>& indices = document->drawer->previewIndices;
    int ready = 0;
    QObject::connect(&generator, &PreviewGenerator::previewsReady, [&ready] { ++ready; });
    const auto arrive = [&] {
        generator.WaitForRenders();
        for (int turn = 0; turn < 100 && ready == 0; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    EXPECT_TRUE(generator.RequestPreview(Sepia(), policy).isNull());
    EXPECT_TRUE(generator.RequestPreview(Sepia(), policy).isNull()) << "under way";
    arrive();
    EXPECT_EQ(ready, 1);
    const QImage arrived = generator.RequestPreview(Sepia(), policy).toImage();
    ASSERT_EQ(arrived.size(), QSize(210, 140));
    EXPECT_EQ(indices.size(), 1u) << "one render for the three requests";
    EXPECT_EQ(arrived, generator.GetPreview(Sepia(), policy).toImage());

    generator.DocumentChanged();
    ready = 0;
    EXPECT_EQ(generator.RequestPreview(Sepia(), policy).toImage(), arrived) << "the interim picture";
    arrive();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(indices.size(), 3u) << "rendered anew for the changed document";
    EXPECT_TRUE(generator.RequestPreview(Sepia(), DovizIded::PreviewPolicy()).isNull())
        << "another policy is another thumbnail";
    generator.WaitForRenders();
}

// Thumbnails that take long show the busy cursor from a blink after they were asked for until the last
// has come; thumbnails that come at once show none.
TEST(PreviewGeneratorTest, ThumbnailsThatTakeLongShowTheBusyCursorUntilTheLastHasCome)
{
    auto document = std::make_shared<FiltersDocument>();
    PreviewGenerator generator;
    generator.SetWorkspaceController(document);
    const DovizIded::PreviewPolicy policy(1, 0, Proc::Color(18, 33, 52, 255), false);
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto wait = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    ASSERT_FALSE(busy());

    document->drawer->HoldPreviews(true);
    generator.RequestPreview(Sepia(), policy);
    generator.RequestPreview(Sepia(), DovizIded::PreviewPolicy());
    EXPECT_FALSE(busy()) << "not before a blink has passed";
    wait(100);
    EXPECT_TRUE(busy()) << "thumbnails still to come";
    document->drawer->HoldPreviews(false);
    generator.WaitForRenders();
    wait(50);
    EXPECT_FALSE(busy()) << "all have come";

    // Come at once (rendered before the blink is over): no sign at all.
    generator.DocumentChanged();
    bool seen = false;
    generator.RequestPreview(Sepia(), policy);
    generator.WaitForRenders();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) {
        seen = seen || busy();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_FALSE(seen);

    // A document that changes meanwhile drops what was asked for: no sign is left behind.
    document->drawer->HoldPreviews(true);
    generator.DocumentChanged();
    generator.RequestPreview(Sepia(), policy);
    wait(100);
    EXPECT_TRUE(busy());
    generator.DocumentChanged();
    EXPECT_FALSE(busy());
    document->drawer->HoldPreviews(false);
    generator.WaitForRenders();
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
