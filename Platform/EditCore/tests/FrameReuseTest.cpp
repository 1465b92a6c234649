#include "DocumentTestSupport.h"

#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

constexpr int MAX = IDovizIdedDrawerPainter::MAX_POS;

// A frame someone holds, with the bytes it had when it was taken.
struct Held
{
    SP<Proc::IDataVideo> frame;
    std::uint32_t checksum;
    const char* what;
};

// Keeps every live preview the document reports, as the canvas keeps the one it shows, and a shallow
// clone of every other one.
struct PreviewKeeper : IDrawerEventHandler
{
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override {}
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
    {
        if (!event.frame)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        const bool clone = previews.size() % 2 == 1;
        previews.push_back({clone ? event.frame->Clone(Proc::IDataVideo::ShareData) : event.frame,
                            Checksum(*event.frame), clone ? "a shallow clone of a preview" : "a preview"});
    }
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return previews.size();
    }
    bool WaitFor(std::size_t count)
    {
        for (int i = 0; i < 1500 && Count() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Count() >= count;
    }

    std::mutex mutex;
    std::vector<Held> previews;
};

EffectsSettings Adjusted(int strength)
{
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    blender.Effects = {Vibrance(strength)};
    EffectsSettings package;
    package.GetEffects().push_back(IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender)));
    package.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    return package;
}

}  // namespace

// New frames take the pixel buffers of frames nobody holds any more. A frame still held - the preview
// the canvas shows, a shallow clone of it, a step's frame in the history - keeps its bytes while slider
// drags make many more previews and steps of its size, and no frame made meanwhile shares its pixels:
// for pictures whose frames are band-sized and photo-sized, previews at the shown size and at full size.
TEST(FrameReuseTest, HeldFramesKeepTheirPixelsWhileNewFramesOfTheirSizeAreMade)
{
    struct Case
    {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        cv::Size previewSize;
    };
    const Case cases[] = {
        {"band-sized, previews at the shown size", 512, 384, cv::Size(256, 192)},
        {"band-sized, previews at full size", 512, 384, cv::Size()},
        {"photo-sized, previews at full size", 2048, 1536, cv::Size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture f(MakePicture(c.width, c.height, 3));
        IDovizIdedDrawer& drawer = f.Drawer();
        if (!c.previewSize.empty())
            drawer.SetPreviewSize(c.previewSize.width, c.previewSize.height);
        drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
        PreviewKeeper keeper;
        f.Document().GetEventRegistration().RegisterDrawerEventHandler(&keeper);

        std::vector<Held> steps;
        const auto drag = [&](int first) {
            drawer.PaintStart(MAX, MAX);
            for (int value = first; value < first + 4; ++value) {
                const std::size_t seen = keeper.Count();
                drawer.PaintEffect(Adjusted(value * 7), false);
                ASSERT_TRUE(keeper.WaitFor(seen + 1)) << "value " << value;
            }
            drawer.PaintStop(MAX, MAX, false);
            const SP<Proc::IDataVideo> step = drawer.GetCurrentFrame();
            steps.push_back({step, Checksum(*step), "a step"});
        };
        drag(1);
        drag(10);
        // Back to the first step and on from it: the second step's frame leaves the history, held here only.
        f.Undo().Undo();
        drag(20);
        drag(30);
        f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&keeper);

        std::vector<Held> held = keeper.previews;
        held.insert(held.end(), steps.begin(), steps.end());
        ASSERT_GE(held.size(), 20u);
        // Frames over one buffer must be one picture: a step is the preview shown last at full size.
        std::map<const std::uint8_t*, std::uint32_t> pixels;
        for (std::size_t i = 0; i < held.size(); ++i) {
            const Held& h = held[i];
            EXPECT_EQ(Checksum(*h.frame), h.checksum) << h.what << " " << i << " was overwritten";
            const std::uint8_t* data = static_cast<const Proc::IDataVideo&>(*h.frame).GetPlane(0).data;
            const auto seen = pixels.emplace(data, h.checksum);
            EXPECT_EQ(seen.first->second, h.checksum) << h.what << " " << i << " shares another's pixels";
        }
        EXPECT_EQ(f.CurrentChecksum(), steps.back().checksum);
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
