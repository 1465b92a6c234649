#include "DocumentTestSupport.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/FacePackageSettings.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Effects/SettingsEffectFacePackage.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

class StatisticsRecorder : public IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const ParamListString& parameters) override
    {
        events.push_back({name, parameters});
    }
    void TrackOnceEventString(const std::string& name, const ParamListString& parameters) override
    {
        events.push_back({"once " + name, parameters});
    }
    void ResetCache() override {}

    std::vector<std::pair<std::string, ParamListString>> events;
};

// ProcessFrames replaces each frame by its result and hands the effects' outputs back in the caller's
// settings; the history does not change. A runtime effect that cannot be made reports its error code in
// a throw event and leaves frames and history alone.
TEST(DocumentRenderTest, ProcessFramesReplacesFramesAndWritesResultsBack)
{
    const SP<Proc::IDataVideo> picture = MakePicture(1001, 777);
    DocumentFixture f(picture);
    EventRecorder recorder;
    f.Document().GetEventRegistration().RegisterCoreEventHandler(&recorder);

    SP<FaceDetectionSettings> faces(new FaceDetectionSettings());
    faces->SetImplName(FACES);
    SettingsCore settings;
    settings.GetEffectsSettings().GetEffects() = {Shift(9), faces};
    const SP<Proc::IDataVideo> second = MakePicture(30, 20, 5);
    std::vector<SP<Proc::IDataVideo>> frames = {picture, second};
    const std::uint32_t before = Checksum(*picture);
    f.Drawer().ProcessFrames(frames, settings, false);

    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0].get(), picture.get());
    EXPECT_EQ(Checksum(*picture), before);
    SP<Proc::IDataVideo> expected = CopyOf(*picture);
    ShiftPixels(*expected, 9);
    EXPECT_EQ(Checksum(*frames[0]), Checksum(*expected));
    expected = CopyOf(*second);
    ShiftPixels(*expected, 9);
    EXPECT_EQ(Checksum(*frames[1]), Checksum(*expected));
    ASSERT_EQ(faces->GetSettings().Faces.size(), 1u);
    EXPECT_EQ(faces->GetSettings().Faces.front().rectangle.second, Proc::Face::Point(22, 15));
    EXPECT_EQ(f.Drawer().GetStepCount(), 0u);

    SettingsCore failing;
    failing.GetEffectsSettings().GetEffects() = {Shift(1), Throwing()};
    std::vector<SP<Proc::IDataVideo>> kept = {second};
    f.Drawer().ProcessFrames(kept, failing, false);
    EXPECT_EQ(kept.front().get(), second.get());
    const std::vector<EventRecorder::Record> records = recorder.WaitFor(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().what, "throw");
    EXPECT_EQ(ErrorCodeOf(records.front().error), EffectOutOfMemory);
    EXPECT_EQ(f.Drawer().GetStepCount(), 0u);
    f.Document().GetEventRegistration().UnregisterCoreEventHandler(&recorder);
}

// Previews at the request's size by the policy; a package index renders the settings in that package's
// place, -1 on top of the current image.
TEST(DocumentRenderTest, PreviewsFollowPolicyAndPackageIndex)
{
    const SP<Proc::IDataVideo> picture = MakePicture(400, 200);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    const std::string A = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
    drawer.ApplyEffectsSettings(Package(Shift(30), A, 0), {});

    struct Case
    {
        const char* what;
        PreviewPolicy policy;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Proc::Color pad{0, 0, 255, 255};
    const std::vector<Case> cases = {
        {"cut to fill", PreviewPolicy(PreviewPolicy::CropToFill, PreviewPolicy::FitInside, pad, false), 100,
         100},
        {"stretched", PreviewPolicy(PreviewPolicy::CropNone, PreviewPolicy::FitStretch, pad, false), 100,
         100},
        {"fitted and padded", PreviewPolicy(PreviewPolicy::CropNone, PreviewPolicy::FitInside, pad, false),
         100, 100},
        {"exact effects", PreviewPolicy(PreviewPolicy::CropNone, PreviewPolicy::FitInside, pad, true), 100,
         100},
    };
    Conf::FrameInfo request;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        request.width = c.width;
        request.height = c.height;
        const SP<Proc::IDataVideo> plain = drawer.RenderPreview(EffectsSettings(), request, c.policy, -1);
        ASSERT_EQ(plain->GetFrameInfo()->width, c.width);
        ASSERT_EQ(plain->GetFrameInfo()->height, c.height);
        const SP<Proc::IDataVideo> shifted = drawer.RenderPreview(Package(Shift(5)), request, c.policy, -1);
        SP<Proc::IDataVideo> expected = CopyOf(*plain);
        ShiftPixels(*expected, 5);
        if (c.policy.cropPolicy == PreviewPolicy::CropNone &&
            c.policy.fitPolicy == PreviewPolicy::FitInside) {
            // The picture fills the middle half; above and below it lies the pad colour.
            EXPECT_EQ(PixelsOf(*plain).at<cv::Vec4b>(0, 0), cv::Vec4b(255, 0, 0, 255));
            EXPECT_EQ(PixelsOf(*plain).at<cv::Vec4b>(99, 99), cv::Vec4b(255, 0, 0, 255));
            EXPECT_NE(PixelsOf(*plain).at<cv::Vec4b>(50, 50), cv::Vec4b(255, 0, 0, 255));
        }
        // Scaled first, the padding takes the effect too; with exact effects only the picture does, and
        // scaling last gives the same up to the rounding of the scaling.
        if (!c.policy.exactEffects) {
            EXPECT_EQ(Checksum(*shifted), Checksum(*expected));
        } else {
            const cv::Rect picture(0, 25, 100, 50);
            EXPECT_LE(cv::norm(PixelsOf(*shifted)(picture), PixelsOf(*expected)(picture), cv::NORM_INF), 1.0);
            EXPECT_EQ(PixelsOf(*shifted).at<cv::Vec4b>(0, 0), cv::Vec4b(255, 0, 0, 255));
        }
    }

    // In the place of package A (on the picture as opened) versus on top of it.
    request.width = 200;
    request.height = 100;
    const PreviewPolicy stretch(PreviewPolicy::CropNone, PreviewPolicy::FitStretch, pad, false);
    const SP<Proc::IDataVideo> opened = drawer.RenderPreview(EffectsSettings(), request, stretch, 0);
    SP<Proc::IDataVideo> expected = CopyOf(*opened);
    ShiftPixels(*expected, 7);
    EXPECT_EQ(Checksum(*drawer.RenderPreview(Package(Shift(7)), request, stretch, 0)), Checksum(*expected));
    ShiftPixels(*expected, 30);
    EXPECT_EQ(Checksum(*drawer.RenderPreview(Package(Shift(7)), request, stretch, -1)), Checksum(*expected));
}

// Two-input effects get the image and a mask: their own, or one that selects everything. The package's
// blend value mixes the source back in. Runtime effects are kept per position: settings equal to the
// last ones do not reset them.
TEST(DocumentRenderTest, MasksBlendValueAndKeptEffects)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 20);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();

    Conf::FrameInfo info;
    info.width = 40;
    info.height = 20;
    SP<Proc::IDataVideo> mask =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    mask->Fill(Proc::Color{0, 0, 0, 255});
    const Proc::Plane marks = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < 20; ++y)
        std::fill(marks.GetOffsetPtr(0, y), marks.GetOffsetPtr(20, y), 255);
    SP<InpaintSettings> masked(new InpaintSettings());
    masked->SetImplName(MASKED);
    masked->GetHelperSettings().GetMaskInfo().SetMask(mask);
    drawer.ApplyEffectsSettings(Package(masked), {});
    SP<Proc::IDataVideo> expected = CopyOf(*picture);
    PixelsOf (*expected)(cv::Rect(0, 0, 20, 20)).setTo(cv::Scalar(0, 0, 0, 255));
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected));

    SP<InpaintSettings> everything(new InpaintSettings());
    everything->SetImplName(MASKED);
    drawer.ApplyEffectsSettings(Package(everything), {});
    PixelsOf(*expected).setTo(cv::Scalar(0, 0, 0, 255));
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected));
    f.Undo().Undo();
    f.Undo().Undo();

    EffectsSettings blended = Package(Shift(100));
    blended.GetPackage().SetBlendValue(255);
    drawer.ApplyEffectsSettings(blended, {});
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*picture));
    blended.GetPackage().SetBlendValue(0);
    drawer.ApplyEffectsSettings(blended, {});
    expected = CopyOf(*picture);
    ShiftPixels(*expected, 100);
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected));

    // The bands of a frame take the effects kept for its chain, and make one more when more bands run at
    // once than ever before (as a loaded machine may schedule them): on one thread the kept one does.
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    const int resets = GetCounters().shiftResets;
    const int created = GetCounters().shiftCreated;
    drawer.ApplyEffectsSettings(Package(Shift(100)), {});
    EXPECT_EQ(GetCounters().shiftResets, resets);
    EXPECT_EQ(GetCounters().shiftCreated, created);
    drawer.ApplyEffectsSettings(Package(Shift(1)), {});
    EXPECT_GT(GetCounters().shiftResets, resets);
    EXPECT_EQ(GetCounters().shiftCreated, created);
    cv::setNumThreads(threads);
}

// The face tools' package renders the effect of its active entry; without one the image stays.
TEST(DocumentRenderTest, AFacePackageRendersItsActiveEntry)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 20);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    SP<Proc::IDataVideo> shifted = CopyOf(*picture);
    ShiftPixels(*shifted, 30);

    const struct
    {
        int active;
        bool withEffect;
        std::uint32_t checksum;
    } rows[] = {
        {1, true, Checksum(*shifted)}, {0, false, Checksum(*picture)}, {-1, true, Checksum(*picture)},
        {2, true, Checksum(*picture)}, {7, true, Checksum(*picture)},
    };
    for (const auto& row : rows) {
        SettingsEffectFacePackage faces;
        faces.Entries.push_back({Proc::Face(), nullptr});
        faces.Entries.push_back(
            {Proc::Face(), row.withEffect ? IEffectSettings::ConstPtr(Shift(30)) : nullptr});
        faces.ActiveIndex = row.active;
        drawer.ApplyEffectsSettings(Package(SP<FacePackageSettings>(new FacePackageSettings(faces))), {});
        EXPECT_EQ(f.CurrentChecksum(), row.checksum) << "active " << row.active;
        f.Undo().Undo();
    }
}

// A package's statistics record goes out when the package is applied; the tracker engine adds the
// product and version the document was made by.
TEST(DocumentRenderTest, StatisticsOfPackagesAndTrackerParameters)
{
    StatisticsRecorder statistics;
    DocumentFixture f(MakePicture(8, 8), &statistics);
    EffectsSettings package = Package(Shift(2));
    package.GetStatisticSettings().SetName(IStatisticsEventHandler::NAME_RESTORE);
    package.GetStatisticSettings().AddSetting(IStatisticsEventHandler::KEY_ADJUST_APPLIED, true);
    package.GetStatisticSettings().SetOnce(true);
    f.Drawer().ApplyEffectsSettings(package, {});
    f.Drawer().ApplyEffectsSettings(Package(Shift(3)), {});
    ASSERT_EQ(statistics.events.size(), 1u);
    EXPECT_EQ(statistics.events[0].first, "once " + IStatisticsEventHandler::NAME_RESTORE);
    EXPECT_EQ(statistics.events[0].second.at(IStatisticsEventHandler::KEY_ADJUST_APPLIED),
              IStatisticsEventHandler::VAL_YES);

    ParamListString parameters{{IStatisticsEventHandler::KEY_WIDTH, "8"}};
    f.Document().GetTrackerEngine().UpdateParameters(parameters);
    EXPECT_EQ(parameters.at(IStatisticsEventHandler::KEY_SOURCE_PRODUCT), "product");
    EXPECT_EQ(parameters.at(IStatisticsEventHandler::KEY_SOURCE_VERSION), "1.2.3");
    f.Document().GetTrackerEngine().TrackEvent(IStatisticsEventHandler::NAME_PIPETTE_TOOL_APPLIED,
                                               {{IStatisticsEventHandler::KEY_TAB_NAME, "tab"}});
    ASSERT_EQ(statistics.events.size(), 2u);
    EXPECT_EQ(statistics.events[1].second.size(), 3u);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
