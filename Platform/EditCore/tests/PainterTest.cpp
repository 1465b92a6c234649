#include "DocumentTestSupport.h"

#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>
#include <EditCore/Painters/SettingsPainterSelEraser.h>
#include <EditCore/Painters/SettingsPainterSelLasso.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;
using Patch = IDovizIdedDrawerPainter::PaintPatch;

constexpr int MAX = PainterConstants::MAX_POS;

cv::Mat MaskOf(const SP<Proc::IDataVideo>& mask)
{
    const Proc::ConstPlane plane = mask->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes), CV_8UC1,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride))
        .clone();
}

// The package of the adjust slider: the effect blended through the selection (whole image without one).
EffectsSettings Blended(const IEffectSettings::Ptr& effect, bool useSelection = true)
{
    SettingsEffectMaskBlender blender;
    blender.Effects.push_back(effect);
    blender.UseSelection = useSelection;
    blender.WholeImageWithoutSelection = true;
    EffectsSettings settings;
    settings.GetEffects().push_back(
        SP<EffectsPackageWithBrushSettings>(new EffectsPackageWithBrushSettings(blender)));
    settings.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    return settings;
}

SP<SettingsBrush> Brush(std::uint32_t size, std::uint8_t index)
{
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetSize(size);
    brush->SetTargetIndex(index);
    return brush;
}

// A picture whose left half (x < 32) is dark blue and right half light grey, 64 x 48.
SP<Proc::IDataVideo> TwoHalves()
{
    SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    cv::Mat pixels = PixelsOf(*picture);
    pixels(cv::Rect(0, 0, 32, 48)).setTo(cv::Scalar(120, 20, 20, 255));
    pixels(cv::Rect(32, 0, 32, 48)).setTo(cv::Scalar(200, 200, 200, 255));
    return picture;
}

// Each kind of stroke marks its region of the selection as one step, and the first patch reports the
// bounds of what the start changed.
TEST(PainterTest, StrokesMarkTheirRegionAsOneStep)
{
    struct Case
    {
        const char* name;
        std::function<SP<ISettingsPainter>()> painter;
        std::uint8_t index;
        std::vector<cv::Point> points;  // start, paints, stop
        std::vector<cv::Point> inside;
        std::vector<cv::Point> outside;
        std::uint8_t value;
        // The bounds of the first patch (left, right, top, bottom); empty: the bounds of the final mask.
        std::vector<std::uint32_t> firstPatch;
        // A selection the stroke starts from.
        cv::Rect selected;
    };
    const std::vector<Case> cases = {
        {"brush dab into an index",
         [] { return SettingsPainterSelBrush::Create(); },
         BrushConstants::INDEX_SELECT_BACKGROUND,
         {{20, 20}, {20, 20}},
         {{20, 20}, {16, 20}},
         {{30, 20}, {0, 0}},
         BrushConstants::INDEX_SELECT_BACKGROUND,
         {},
         {}},
        {"brush line",
         [] { return SettingsPainterSelBrush::Create(); },
         SettingsBrush::PLAIN_SELECTION,
         {{10, 10}, {30, 10}, {50, 10}},
         {{10, 10}, {20, 10}, {40, 10}, {50, 10}},
         {{10, 30}},
         255,
         {6, 15, 6, 15},
         {}},
        {"eraser",
         [] { return SettingsPainterSelEraser::Create(); },
         SettingsBrush::PLAIN_SELECTION,
         {{20, 20}, {20, 20}},
         {{10, 10}, {29, 29}},
         {{20, 20}, {17, 20}},
         255,
         {16, 25, 16, 25},
         cv::Rect(10, 10, 20, 20)},
        {"lasso",
         [] { return SettingsPainterSelLasso::Create(); },
         SettingsBrush::PLAIN_SELECTION,
         {{10, 10}, {50, 10}, {50, 40}, {10, 40}},
         {{30, 25}, {12, 12}},
         {{5, 5}, {55, 25}},
         255,
         {10, 11, 10, 11},
         {}},
        {"rectangle",
         [] { return SettingsPainterOneInputEffectRectangle::Create(); },
         SettingsBrush::PLAIN_SELECTION,
         {{30, 20}, {20, 15}, {10, 10}},
         {{10, 10}, {30, 20}, {20, 15}},
         {{9, 10}, {31, 20}, {20, 21}},
         255,
         {30, 31, 20, 21},
         {}},
        {"wand",
         [] { return SettingsPainterSelWand::Create(); },
         BrushConstants::INDEX_SELECT_BACKGROUND,
         {{5, 5}, {5, 5}},
         {{0, 0}, {31, 47}, {10, 40}},
         {{32, 0}, {63, 47}},
         BrushConstants::INDEX_SELECT_BACKGROUND,
         {0, 32, 0, 48},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture f(TwoHalves());
        IDovizIdedDrawer& drawer = f.Drawer();
        if (!c.selected.empty())
            drawer.SetSelectionMask(MakeMask(64, 48, c.selected, 255), MaskInfo::MaskInfoEx());
        drawer.SetBrush(Brush(8, c.index));
        drawer.SetSettingsPainter(c.painter(), nullptr);
        const unsigned steps = drawer.GetStepCount();

        const Patch first = drawer.PaintStart(c.points.front().x, c.points.front().y);
        for (std::size_t i = 1; i + 1 < c.points.size(); ++i)
            drawer.Paint(c.points[i].x, c.points[i].y);
        drawer.PaintStop(c.points.back().x, c.points.back().y, false);

        EXPECT_EQ(drawer.GetStepCount(), steps + 1);
        const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(-1);
        ASSERT_TRUE(mask);
        const cv::Mat marks = MaskOf(mask);
        for (const cv::Point& p : c.inside)
            EXPECT_EQ(marks.at<std::uint8_t>(p), c.value) << p;
        for (const cv::Point& p : c.outside)
            EXPECT_EQ(marks.at<std::uint8_t>(p), 0) << p;
        EXPECT_TRUE(drawer.HasMarks({}));
        std::vector<std::uint32_t> bounds = c.firstPatch;
        if (bounds.empty()) {
            const cv::Rect box = cv::boundingRect(marks);
            bounds = {static_cast<std::uint32_t>(box.x), static_cast<std::uint32_t>(box.x + box.width),
                      static_cast<std::uint32_t>(box.y), static_cast<std::uint32_t>(box.y + box.height)};
        }
        EXPECT_EQ((std::vector<std::uint32_t>{first.left, first.right, first.top, first.bottom}), bounds);

        // The selection belongs to the step: undo goes back to the one before, redo brings it back.
        const std::uint32_t after = Checksum(*mask);
        f.Undo().Undo();
        EXPECT_EQ(static_cast<bool>(drawer.GetSelectionMask(-1)), !c.selected.empty());
        f.Undo().Redo();
        ASSERT_TRUE(drawer.GetSelectionMask(-1));
        EXPECT_EQ(Checksum(*drawer.GetSelectionMask(-1)), after);
    }
}

// A wand click on a red square on white with the clean-up both panels send (grow by 2, twice): the area an
// adjustment is limited to ends at the square's edge, while the area object removal fills reaches past it.
TEST(PainterTest, TheAdjustWandStopsAtAHardEdgeWhereTheRemovalWandGrowsPastIt)
{
    const cv::Rect square(16, 12, 30, 24);
    const Proc::SettingsEffectMorphology grow(Proc::SettingsEffectMorphology::OPERATION_DILATE, 2,
                                              Proc::SettingsEffectMorphology::KERNEL_RECT, 2);
    struct Case
    {
        const char* name;
        std::function<SP<SettingsPainterSelWand>()> painter;
        std::uint8_t index;
        int growth;  // pixels selected past the square on every side
    } const cases[] = {
        {"adjust", [] { return SP<SettingsPainterSelWand>(SettingsPainterOneInputEffectWand::Create()); },
         SettingsBrush::PLAIN_SELECTION, 0},
        {"object removal", [] { return SettingsPainterSelWand::Create(); },
         BrushConstants::INDEX_SELECT_BACKGROUND, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SP<Proc::IDataVideo> picture = MakePicture(64, 48);
        cv::Mat pixels = PixelsOf(*picture);
        pixels.setTo(cv::Scalar(255, 255, 255, 255));
        pixels(square).setTo(cv::Scalar(30, 30, 220, 255));
        // A gap a pixel wide into the square, which the clean-up closes.
        pixels(cv::Rect(30, 12, 1, 6)).setTo(cv::Scalar(255, 255, 255, 255));
        DocumentFixture f(picture);
        IDovizIdedDrawer& drawer = f.Drawer();
        const SP<SettingsPainterSelWand> wand = c.painter();
        wand->SetTolerance(29);
        wand->SetCleanupMorphology(grow);
        drawer.SetBrush(Brush(30, c.index));
        drawer.SetSettingsPainter(wand, nullptr);
        drawer.PaintStart(30, 24);
        drawer.PaintStop(30, 24, false);

        const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(-1);
        ASSERT_TRUE(mask);
        const cv::Mat selected = MaskOf(mask) != 0;
        const cv::Rect expected(square.x - c.growth, square.y - c.growth, square.width + 2 * c.growth,
                                square.height + 2 * c.growth);
        EXPECT_EQ(cv::boundingRect(selected), expected);
        EXPECT_EQ(cv::countNonZero(selected), expected.area());
    }
}

TEST(PainterTest, ABrushDabPatchHasTheBoundsOfWhatItMarked)
{
    DocumentFixture f(MakePicture(64, 48));
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetBrush(Brush(10, SettingsBrush::PLAIN_SELECTION));
    drawer.SetSettingsPainter(SettingsPainterSelBrush::Create(), nullptr);
    const Patch patch = drawer.PaintStart(20, 20);
    drawer.PaintStop(20, 20, false);

    const cv::Rect box = cv::boundingRect(MaskOf(drawer.GetSelectionMask(-1)));
    EXPECT_EQ(patch.left, static_cast<std::uint32_t>(box.x));
    EXPECT_EQ(patch.right, static_cast<std::uint32_t>(box.x + box.width));
    EXPECT_EQ(patch.top, static_cast<std::uint32_t>(box.y));
    EXPECT_EQ(patch.bottom, static_cast<std::uint32_t>(box.y + box.height));
    ASSERT_TRUE(patch.frame);
    EXPECT_EQ(patch.frame->GetFrameInfo()->width, patch.right - patch.left);
    EXPECT_EQ(patch.frame->GetFrameInfo()->height, patch.bottom - patch.top);

    // A dab at a corner is clipped to the image.
    drawer.SetSettingsPainter(SettingsPainterSelBrush::Create(), nullptr);
    const Patch corner = drawer.PaintStart(0, 0);
    drawer.PaintStop(0, 0, false);
    EXPECT_EQ(corner.left, 0u);
    EXPECT_EQ(corner.top, 0u);
    EXPECT_LE(corner.right, 6u);
}

TEST(PainterTest, RunsWithoutAPainterOrCancelledLeaveNoStep)
{
    DocumentFixture f(MakePicture(32, 32));
    IDovizIdedDrawer& drawer = f.Drawer();
    EXPECT_THROW(drawer.PaintStart(5, 5), DovizIdedException);

    drawer.SetSettingsPainter(SettingsPainterSelBrush::Create(), nullptr);
    const unsigned steps = drawer.GetStepCount();
    drawer.PaintStart(5, 5);
    drawer.Paint(10, 10);
    drawer.Cancel(true);
    drawer.PaintStart(5, 5);
    drawer.PaintStop(-1, -1, false);
    EXPECT_EQ(drawer.GetStepCount(), steps);
    EXPECT_FALSE(drawer.GetSelectionMask(-1));

    // A start while a run is open begins again; an effect without a start opens a run.
    drawer.PaintStart(5, 5);
    drawer.PaintStart(20, 20);
    drawer.PaintStop(20, 20, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(MaskOf(drawer.GetSelectionMask(-1)).at<std::uint8_t>(5, 5), 0);
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
    drawer.PaintEffect(Blended(Shift(5), false), false);
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 2);

    // A drag with a painter that has no strokes and no effect leaves the history as it was.
    drawer.PaintStart(5, 5);
    drawer.Paint(12, 9);
    drawer.PaintStop(20, 20, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 2);
}

// A slider drag: every value gives previews, the stop one step that holds the last value, and no preview
// arrives after the stop's frame event.
TEST(PainterTest, EffectRunShowsTheLastValueAndEndsAsOneStep)
{
    const SP<Proc::IDataVideo> picture = MakePicture(48, 32);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    EventRecorder recorder;
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&recorder);
    recorder.WaitFor(2);

    struct Preview : EventRecorder
    {
        void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            last = event.frame;
            ++count;
            EventRecorder::HandleFrameTemporary(event);
        }
        std::mutex mutex;
        SP<Proc::IDataVideo> last;
        int count = 0;
    } previews;
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&previews);

    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
    const unsigned steps = drawer.GetStepCount();
    drawer.PaintStart(MAX, MAX);
    for (int value = 1; value <= 100; ++value)
        drawer.PaintEffect(Blended(Shift(value)), false);

    const SP<Proc::IDataVideo> expected = CopyOf(*picture);
    ShiftPixels(*expected, 100);
    const std::uint32_t wanted = Checksum(*expected);
    for (int i = 0; i < 600; ++i) {
        {
            std::lock_guard<std::mutex> lock(previews.mutex);
            if (previews.last && Checksum(*previews.last) == wanted)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    {
        std::lock_guard<std::mutex> lock(previews.mutex);
        ASSERT_TRUE(previews.last);
        EXPECT_EQ(Checksum(*previews.last), wanted) << "the last preview shows the last value";
        EXPECT_LE(previews.count, 100);
        EXPECT_EQ(previews.last->GetFrameInfo()->width, 48u);
    }
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(f.CurrentChecksum(), wanted);
    EXPECT_EQ(drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&previews);
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&recorder);
}

// Runs whose preview renders race their stop: each run shifts by its own amount, and no preview of a run
// arrives after that run's frame event.
TEST(PainterTest, NoPreviewOfARunArrivesAfterItsFrameEvent)
{
    const SP<Proc::IDataVideo> picture = MakePicture(24, 16);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();

    // The events in order: -1 for a new step, the preview's shift for a preview.
    struct Order : IDrawerEventHandler
    {
        void HandleUndo(const DrawerEventUndo&) override {}
        void HandleFrame(const DrawerEventFrame& event) override
        {
            if (event.kind == FrameNewStep)
                Add(-1);
        }
        void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
        void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
        {
            Add(PixelsOf(*event.frame).at<cv::Vec4b>(0, 0)[0] - baseValue);
        }
        void HandleForeground(const DrawerEventForeground&) override {}
        void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
        void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

        void Add(int value)
        {
            std::lock_guard<std::mutex> lock(mutex);
            sequence.push_back(value);
            steps += value == -1 ? 1 : 0;
        }

        std::mutex mutex;
        int baseValue = 0;
        std::vector<int> sequence;
        int steps = 0;
    } order;
    order.baseValue = PixelsOf(*picture).at<cv::Vec4b>(0, 0)[0];
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&order);
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);

    const int runs = 1000;
    const auto amount = [](int run) { return run % 90 + 1; };
    for (int run = 0; run < runs; ++run) {
        drawer.PaintStart(MAX, MAX);
        drawer.PaintEffect(Blended(Shift(amount(run))), false);
        if (run % 3 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(run % 200));
        drawer.PaintStop(MAX, MAX, false);
        f.Undo().Undo();
    }
    for (int i = 0; i < 600; ++i) {
        {
            std::lock_guard<std::mutex> lock(order.mutex);
            if (order.steps == runs)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&order);

    std::lock_guard<std::mutex> lock(order.mutex);
    ASSERT_EQ(order.steps, runs);
    int finished = 0;
    int previews = 0;
    for (int value : order.sequence) {
        if (value == -1) {
            ++finished;
            continue;
        }
        ++previews;
        EXPECT_EQ(value, amount(finished)) << "a preview after the frame event of run " << finished - 1;
    }
    EXPECT_LE(previews, runs);
}

// A run stopped at once shows its last value (a preview of it) before the frame event of its step, and
// the step is the document's as soon as PaintStop returns: an undo right after it undoes the run.
TEST(PainterTest, ARunStoppedAtOnceShowsItsLastValueAndItsStepIsUndoneByTheNextUndo)
{
    const SP<Proc::IDataVideo> picture = MakePicture(24, 16);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    const std::uint32_t original = f.CurrentChecksum();

    // For each run: whether a preview of its value came before its frame event.
    struct Shown : IDrawerEventHandler
    {
        void HandleUndo(const DrawerEventUndo&) override {}
        void HandleFrame(const DrawerEventFrame& event) override
        {
            if (event.kind != FrameNewStep)
                return;
            std::lock_guard<std::mutex> lock(mutex);
            shownBeforeStep.push_back(seen == expected);
            seen = -1;
        }
        void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
        void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen = PixelsOf(*event.frame).at<cv::Vec4b>(0, 0)[0] - baseValue;
        }
        void HandleForeground(const DrawerEventForeground&) override {}
        void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
        void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

        std::mutex mutex;
        int baseValue = 0;
        int expected = 0;
        int seen = -1;
        std::vector<bool> shownBeforeStep;
    } shown;
    shown.baseValue = PixelsOf(*picture).at<cv::Vec4b>(0, 0)[0];
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&shown);
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);

    const std::vector<int> amounts = {3, 40, 77, 12, 90};
    const unsigned steps = drawer.GetStepCount();
    for (std::size_t run = 0; run < amounts.size(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        {
            std::lock_guard<std::mutex> lock(shown.mutex);
            shown.expected = amounts[run];
        }
        drawer.PaintStart(MAX, MAX);
        drawer.PaintEffect(Blended(Shift(amounts[run] - 1)), false);
        drawer.PaintEffect(Blended(Shift(amounts[run])), false);
        drawer.PaintStop(MAX, MAX, false);
        EXPECT_EQ(drawer.GetStepCount(), steps + 1);
        f.Undo().Undo();
        EXPECT_EQ(drawer.GetStepCount(), steps);
        EXPECT_EQ(f.CurrentChecksum(), original);
        // The run's events have arrived before the next run begins.
        for (int i = 0; i < 600; ++i) {
            {
                std::lock_guard<std::mutex> lock(shown.mutex);
                if (shown.shownBeforeStep.size() > run)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&shown);
    std::lock_guard<std::mutex> lock(shown.mutex);
    EXPECT_EQ(shown.shownBeforeStep, std::vector<bool>(amounts.size(), true));
}

// The full-size frame scaled by pixel area.
cv::Mat AreaScaled(const Proc::IDataVideo& frame, const cv::Size& size)
{
    cv::Mat scaled;
    cv::resize(PixelsOf(frame), scaled, size, 0.0, 0.0, cv::INTER_AREA);
    return scaled;
}

// A run without a point at a preview size smaller than the picture previews the whole picture scaled to
// that size, marked scaled, equal to the full-size render scaled alike within 2 levels; the step it ends
// with is the same full-size frame as without a preview size. Other sizes, and exact renders, preview at
// full size.
TEST(PainterTest, PreviewsAtThePreviewSizeAreTheWholePictureScaled)
{
    struct Case
    {
        const char* name;
        cv::Size size;
        bool exact;
        bool leftHalfSelected;
        bool scaled;
    };
    const Case cases[] = {
        {"no preview size", cv::Size(), false, false, false},
        {"half the size", cv::Size(48, 32), false, false, true},
        {"an odd size", cv::Size(37, 25), false, false, true},
        {"the left half selected", cv::Size(48, 32), false, true, true},
        {"as wide as the picture", cv::Size(96, 32), false, false, false},
        {"exact", cv::Size(48, 32), true, false, false},
    };
    const SP<Proc::IDataVideo> picture = MakePicture(96, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step of the same run without a preview size.
        std::uint32_t reference = 0;
        for (const bool withSize : {false, true}) {
            DocumentFixture f(picture);
            IDovizIdedDrawer& drawer = f.Drawer();
            if (c.leftHalfSelected)
                drawer.SetSelectionMask(MakeMask(96, 64, cv::Rect(0, 0, 48, 64), 255),
                                        MaskInfo::MaskInfoEx());
            LastPreview preview;
            f.Document().GetEventRegistration().RegisterDrawerEventHandler(&preview);
            if (withSize)
                drawer.SetPreviewSize(c.size.width, c.size.height);
            drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
            drawer.PaintStart(MAX, MAX);
            drawer.PaintEffect(Blended(Vibrance(40)), c.exact);
            const SP<Proc::IDataVideo> shown = preview.Wait();
            drawer.PaintStop(MAX, MAX, false);
            f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&preview);
            ASSERT_TRUE(shown);
            const SP<Proc::IDataVideo> step = drawer.GetCurrentFrame();
            if (!withSize) {
                reference = Checksum(*step);
                continue;
            }
            EXPECT_EQ(Checksum(*step), reference) << "the step is rendered at full size all the same";
            ASSERT_EQ(step->GetFrameInfo()->width, 96u);
            std::lock_guard<std::mutex> lock(preview.mutex);
            EXPECT_EQ(preview.scaled, c.scaled);
            const cv::Size expected = c.scaled ? c.size : cv::Size(96, 64);
            ASSERT_EQ(shown->GetFrameInfo()->width, static_cast<std::uint32_t>(expected.width));
            ASSERT_EQ(shown->GetFrameInfo()->height, static_cast<std::uint32_t>(expected.height));
            EXPECT_LE(cv::norm(PixelsOf(*shown), AreaScaled(*step, expected), cv::NORM_INF), 2.0);
        }
    }
}

// A blending drag of a package (the filters' intensity) previews at the preview size too: each value
// the package's render at that size blended with the picture scaled alike.
TEST(PainterTest, ABlendingDragPreviewsAtThePreviewSize)
{
    const SP<Proc::IDataVideo> picture = MakePicture(96, 64);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    EffectsSettings package =
        Package(Vibrance(50), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
    package.GetPackage().SetPresetId("preset");
    drawer.ApplyEffectsSettings(package, {});
    const SP<Proc::IDataVideo> full = drawer.GetCurrentFrame();

    drawer.SetPreviewSize(48, 32);
    const SP<SettingsPainterEffectsPackage> painter = SettingsPainterEffectsPackageBlendSource::Create();
    painter->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
    painter->SetPresetId("preset");
    painter->SetRunFlag(true);
    drawer.SetSettingsPainter(painter, nullptr);
    LastPreview preview;
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&preview);
    drawer.PaintStart(MAX, MAX);
    for (const int blend : {0, 128, 255}) {
        SCOPED_TRACE(blend);
        EffectsSettings value;
        value.GetPackage().SetBlendValue(blend);
        drawer.PaintEffect(value, false);
        cv::Mat expected;
        cv::addWeighted(AreaScaled(*full, cv::Size(48, 32)), (255 - blend) / 255.0,
                        AreaScaled(*picture, cv::Size(48, 32)), blend / 255.0, 0.0, expected);
        const auto near = [&expected](const Proc::IDataVideo& frame) {
            return frame.GetFrameInfo()->width == 48u && frame.GetFrameInfo()->height == 32u &&
                   cv::norm(PixelsOf(frame), expected, cv::NORM_INF) <= 2.0;
        };
        const SP<Proc::IDataVideo> shown = preview.Wait(near);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(near(*shown));
        std::lock_guard<std::mutex> lock(preview.mutex);
        EXPECT_TRUE(preview.scaled);
    }
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&preview);
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetCurrentFrame()->GetFrameInfo()->width, 96u);
}

// The blender: outside the selection the image stays, inside it takes the effect; a package blend value
// of 255 gives the source.
TEST(PainterTest, BlendedEffectsChangeOnlyTheSelection)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    const cv::Rect selected(10, 5, 12, 9);
    drawer.SetSelectionMask(MakeMask(40, 30, selected, 255), MaskInfo::MaskInfoEx());

    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintEffect(Blended(Shift(20)), false);
    drawer.PaintStop(MAX, MAX, false);

    const cv::Mat before = PixelsOf(*picture);
    const cv::Mat after = PixelsOf(*drawer.GetCurrentFrame()).clone();
    cv::Mat shifted;
    cv::add(before, cv::Scalar(20, 20, 20, 0), shifted);
    EXPECT_EQ(cv::norm(after(selected), shifted(selected), cv::NORM_INF), 0.0);
    cv::Mat difference;
    cv::absdiff(after, before, difference);
    difference(selected).setTo(0);
    EXPECT_EQ(cv::countNonZero(difference.reshape(1)), 0) << "no pixel outside the selection changed";

    // The same package again takes the place of the first value: blended fully towards the source, it
    // gives the image as it was before the package.
    EffectsSettings source = Blended(Shift(20));
    source.GetPackage().SetBlendValue(255);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintEffect(source, false);
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*picture));
}

// The clone stamp and the effect brush change pixels where they paint, as one step each.
TEST(PainterTest, CloneAndEffectBrushesPaintPixels)
{
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetBrush(Brush(6, SettingsBrush::PLAIN_SELECTION));

    SP<SettingsPainterClone> clone = SettingsPainterClone::Create();
    clone->SetSourceOffset(20, 0);
    drawer.SetSettingsPainter(clone, nullptr);
    const unsigned steps = drawer.GetStepCount();
    const Patch patch = drawer.PaintStart(40, 20);
    EXPECT_TRUE(patch.frame);
    drawer.PaintStop(40, 20, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    const cv::Mat source = PixelsOf(*picture);
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(20, 40), source.at<cv::Vec4b>(20, 20));
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(40, 5), source.at<cv::Vec4b>(40, 5));

    SP<SettingsPainterEffectBlenderWithBrush> brush = SettingsPainterEffectBlenderWithBrush::Create();
    brush->SetEffectsSettings(Package(Shift(30), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH));
    drawer.SetSettingsPainter(brush, nullptr);
    const cv::Vec4b before = PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(10, 10);
    drawer.PaintStart(10, 10);
    drawer.PaintEffect(Package(Shift(30), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH), false);
    drawer.Paint(12, 10);
    std::vector<Proc::CropInfo> areas;
    EXPECT_TRUE(drawer.GetPaintedAreas(areas));
    drawer.PaintStop(12, 10, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 2);
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(10, 12)[0], before[0] + 30);
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(40, 40),
              PixelsOf(*picture).at<cv::Vec4b>(40, 40));
    EXPECT_TRUE(drawer.GetPaintedAreas(areas));
}

// The wait cursor is for work that takes long: not for a slider run whose package previews at the shown
// size in a few milliseconds (per-pixel effects, and effects that look at neighbouring pixels over
// distances scaled with the image), but for a package with an effect that does neither (a neural one),
// blended or not, and for a stroke that paints the image.
TEST(PainterTest, OnlyRunsThatTakeLongNeedTheWaitCursor)
{
    struct Case
    {
        const char* name;
        std::function<EffectsSettings()> package;
        bool waits;
    };
    const auto both = [](const IEffectSettings::Ptr& first, const IEffectSettings::Ptr& second) {
        EffectsSettings settings = Blended(first);
        settings.GetEffects().push_back(second);
        return settings;
    };
    const Case cases[] = {
        {"per-pixel", [] { return Package(Vibrance(30)); }, false},
        {"per-pixel, blended", [] { return Blended(Vibrance(30)); }, false},
        {"scalable", [] { return Package(Blur(4.0)); }, false},
        {"scalable, blended", [] { return Blended(Blur(4.0)); }, false},
        {"per-pixel and scalable", [&] { return both(Vibrance(30), Blur(4.0)); }, false},
        {"neural", [] { return Package(Slow()); }, true},
        {"neural, blended", [] { return Blended(Slow()); }, true},
        {"per-pixel and neural", [&] { return both(Vibrance(30), Slow()); }, true},
    };
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
    EXPECT_FALSE(drawer.NeedsWaitCursor()) << "no run";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawer.PaintStart(MAX, MAX);
        EXPECT_FALSE(drawer.NeedsWaitCursor()) << "no package yet";
        drawer.PaintEffect(c.package(), false);
        EXPECT_EQ(drawer.NeedsWaitCursor(), c.waits);
        drawer.Cancel(true);
    }

    drawer.SetBrush(Brush(6, SettingsBrush::PLAIN_SELECTION));
    SP<SettingsPainterClone> clone = SettingsPainterClone::Create();
    clone->SetSourceOffset(20, 0);
    drawer.SetSettingsPainter(clone, nullptr);
    drawer.PaintStart(40, 20);
    EXPECT_TRUE(drawer.NeedsWaitCursor()) << "a stroke that paints the image";
    drawer.Cancel(true);
}

// Saving to a format without transparency lays the picture on white as a step of its own, through a
// conversion to three-channel pixels: the document keeps its four-channel frames (opaque now), so that
// the selection brush and the clone brush paint on it afterwards, and undo and redo show each state again.
TEST(PainterTest, BrushesPaintAfterThePictureIsLaidOnWhite)
{
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    PixelsOf (*picture)(cv::Rect(0, 0, 16, 48)).setTo(cv::Scalar(0, 0, 0, 0));
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    const std::uint32_t transparent = f.CurrentChecksum();

    Proc::SettingsColorspaceConverter converter({Proc::PIX_FMT_RGB24, Proc::PIX_FMT_BGR24}, true);
    converter.SetPadColor(255, 255, 255);
    drawer.ApplyEffectsSettings(
        EffectsSettings(IEffectSettings::ConstPtr(new ColorspaceConverterSettings(converter))), {});
    ASSERT_EQ(drawer.GetCurrentFrame()->GetPixelFormat(), Proc::PIX_FMT_BGRA);
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(10, 5), cv::Vec4b(255, 255, 255, 255));
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(10, 40),
              PixelsOf(*picture).at<cv::Vec4b>(10, 40));
    const std::uint32_t onWhite = f.CurrentChecksum();

    drawer.SetBrush(Brush(8, BrushConstants::INDEX_SELECT_FOREGROUND));
    drawer.SetSettingsPainter(SettingsPainterSelBrush::Create(), nullptr);
    EXPECT_TRUE(drawer.PaintStart(30, 20).frame);
    drawer.Paint(40, 20);
    drawer.PaintStop(40, 20, false);
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    EXPECT_EQ(f.CurrentChecksum(), onWhite) << "marks leave the pixels";

    drawer.SetBrush(Brush(6, SettingsBrush::PLAIN_SELECTION));
    SP<SettingsPainterClone> clone = SettingsPainterClone::Create();
    clone->SetSourceOffset(25, 0);
    drawer.SetSettingsPainter(clone, nullptr);
    EXPECT_TRUE(drawer.PaintStart(35, 30).frame);
    drawer.PaintStop(35, 30, false);
    EXPECT_EQ(PixelsOf(*drawer.GetCurrentFrame()).at<cv::Vec4b>(30, 35), cv::Vec4b(255, 255, 255, 255))
        << "the white cloned over";
    const std::uint32_t cloned = f.CurrentChecksum();

    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), onWhite);
    f.Undo().Undo();
    EXPECT_FALSE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), transparent);
    f.Undo().Redo();
    EXPECT_EQ(f.CurrentChecksum(), onWhite);
    f.Undo().Redo();
    EXPECT_TRUE(drawer.HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    f.Undo().Redo();
    EXPECT_EQ(f.CurrentChecksum(), cloned);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
