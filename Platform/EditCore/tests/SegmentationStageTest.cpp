// A segmentation applied to the document changes its selection, not its image: what it finds becomes
// object marks and everything else background marks, as one step that undo takes back; finding nothing
// changes nothing. The tests' segmentation marks the bright pixels and keeps the hints it was given.
#include "DocumentTestSupport.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Effects/SegmentationSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace DovizIded {
namespace Testing {
namespace {

const std::string BRIGHT = "TEST_BRIGHT";

// The hints of the last run.
std::vector<std::uint8_t>& LastHints()
{
    static std::vector<std::uint8_t> hints;
    return hints;
}

// While closed, the tests' segmentation waits in its run until the gate opens: a search that takes long.
Gate& SearchGate()
{
    static Gate gate;
    return gate;
}

// Marks with Value3 the pixels whose green is above 128, 0 the others; the mask replaces the frame.
class BrightSegmentation : public virtual Proc::ITwoInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const Proc::SettingsEffectSegmentation&>(settings);
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& hints) override
    {
        SearchGate().Pass();
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        const cv::Mat pixels = PixelsOf(*frame);
        const Proc::ConstPlane h = hints->GetPlane(0);
        LastHints().clear();
        SP<Proc::IDataVideo> mask = Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(
            Proc::PIX_FMT_GRAY8, &info);
        const Proc::Plane out = mask->GetPlane(0);
        for (std::uint32_t y = 0; y < info.height; ++y)
            for (std::uint32_t x = 0; x < info.width; ++x) {
                LastHints().push_back(h.GetOffsetPtr(0, y)[x]);
                const bool bright = pixels.at<cv::Vec4b>(int(y), int(x))[1] > 128;
                out.GetOffsetPtr(0, y)[x] = bright ? std::uint8_t(m_settings.Value3) : 0;
            }
        frame = mask;
    }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectSegmentation m_settings;
    RefCountImpl m_refCount;
};

void RegisterBright()
{
    StartRuntime();
    static std::once_flag registered;
    std::call_once(registered, [] {
        Core::CoreManager::Instance().GetEffectRegistry()->RegisterTwoInputEffect(
            Proc::SettingsEffectSegmentation::CLASS_ID, BRIGHT,
            Proc::IEffectRegistry::TwoInputCreator([](const auto&, const auto&) {
                return SP<Proc::ITwoInputEffectVideo>(new BrightSegmentation());
            }),
            0);
    });
}

// The package the background-removal panel hands over: one segmentation in the neural mode.
EffectsSettings SegmentationPackage()
{
    Proc::SettingsEffectSegmentation settings;
    settings.Mode = 0;
    settings.Value1 = 255;
    settings.Value2 = 0;
    settings.Value3 = 255;
    SP<SegmentationSettings> effect(new SegmentationSettings(settings));
    effect->SetImplName(BRIGHT);
    EffectsSettings package;
    package.GetPackage().SetName(IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
    package.GetEffects().push_back(effect);
    return package;
}

// A dark 40 x 30 picture, with a bright square at [10, 20) x [5, 15) when square.
SP<Proc::IDataVideo> Picture(bool square)
{
    RegisterBright();
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    cv::Mat pixels = PixelsOf(*picture);
    pixels.setTo(cv::Scalar(20, 20, 20, 255));
    if (square)
        pixels(cv::Rect(10, 5, 10, 10)).setTo(cv::Scalar(230, 230, 230, 255));
    return picture;
}

std::vector<std::uint8_t> Values(const Proc::IDataVideo& mask)
{
    std::vector<std::uint8_t> values;
    const Proc::ConstPlane plane = mask.GetPlane(0);
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        for (std::uint32_t x = 0; x < mask.GetFrameInfo()->width; ++x)
            values.push_back(plane.GetOffsetPtr(0, y)[x]);
    return values;
}

struct Recorded
{
    explicit Recorded(bool square) : f(Picture(square))
    {
        f.Document().GetEventRegistration().RegisterCoreEventHandler(&events);
        f.Document().GetEventRegistration().RegisterDrawerEventHandler(&events);
        // A new listener is told to read the document first: a refresh frame, then an undo event. Both
        // are waited for, so that neither is counted among the events a test looks at.
        base = events.WaitFor(2).size();
    }
    ~Recorded()
    {
        f.Document().GetEventRegistration().UnregisterCoreEventHandler(&events);
        f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&events);
    }
    // The frame events among the first count events since the listener's first.
    std::vector<std::int32_t> FrameKinds(std::size_t count)
    {
        std::vector<std::int32_t> kinds;
        const std::vector<EventRecorder::Record> records = events.WaitFor(base + count);
        for (std::size_t i = base; i < records.size(); ++i)
            if (records[i].what == "frame")
                kinds.push_back(records[i].value);
        return kinds;
    }

    DocumentFixture f;
    EventRecorder events;
    std::size_t base = 0;
};

TEST(SegmentationStageTest, TheObjectFoundBecomesTheSelectionAsOneStepAndTheImageStays)
{
    Recorded d(true);
    const std::uint32_t image = d.f.CurrentChecksum();
    const unsigned steps = d.f.Drawer().GetStepCount();

    d.f.Drawer().ApplyEffectsSettings(SegmentationPackage(), {});

    EXPECT_EQ(d.f.CurrentChecksum(), image) << "the image is not replaced by the mask";
    EXPECT_EQ(d.f.Drawer().GetStepCount(), steps + 1);
    const SP<Proc::IDataVideo> selection = d.f.Drawer().GetSelectionMask(-1);
    ASSERT_TRUE(selection);
    const std::vector<std::uint8_t> values = Values(*selection);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
            ASSERT_EQ(values[std::size_t(y * 40 + x)], inside ? BrushConstants::INDEX_SELECT_FOREGROUND
                                                              : BrushConstants::INDEX_SELECT_BACKGROUND)
                << x << "," << y;
        }
    EXPECT_TRUE(d.f.Drawer().HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
    EXPECT_TRUE(d.f.Drawer().HasMarks({BrushConstants::INDEX_SELECT_BACKGROUND}));
    // wait, done, frame, undo, change to save.
    const std::vector<std::int32_t> kinds = d.FrameKinds(5);
    EXPECT_EQ(kinds, std::vector<std::int32_t>{IDrawerEventHandler::FrameMaskChanged});

    d.f.Undo().Undo();
    EXPECT_FALSE(d.f.Drawer().HasMarks({})) << "undo takes the selection back";
    EXPECT_EQ(d.f.CurrentChecksum(), image);
}

TEST(SegmentationStageTest, FindingNothingChangesNothingAndReportsANewStepFrame)
{
    Recorded d(false);
    const std::uint32_t image = d.f.CurrentChecksum();
    const unsigned steps = d.f.Drawer().GetStepCount();

    d.f.Drawer().ApplyEffectsSettings(SegmentationPackage(), {});

    EXPECT_EQ(d.f.Drawer().GetStepCount(), steps);
    EXPECT_EQ(d.f.CurrentChecksum(), image);
    EXPECT_FALSE(d.f.Drawer().GetSelectionMask(-1) && d.f.Drawer().HasMarks({}));
    // wait, done, frame.
    EXPECT_EQ(d.FrameKinds(3), std::vector<std::int32_t>{IDrawerEventHandler::FrameNewStep});
}

// A search runs for seconds on a large photo: meanwhile the document answers the interface (the brush
// set and read, the painter, the marks, the steps) at once, and the search's answer still arrives.
TEST(SegmentationStageTest, TheDocumentAnswersWhileTheSelectionIsSearched)
{
    Recorded d(true);
    const unsigned steps = d.f.Drawer().GetStepCount();
    SearchGate().Close();
    std::thread search([&] { d.f.Drawer().ApplyEffectsSettings(SegmentationPackage(), {}); });
    ASSERT_TRUE(SearchGate().WaitUntilReached());

    // Asked on a thread of their own: a question that waits for the search is seen waiting, not hung on.
    std::promise<int> answered;
    std::future<int> answer = answered.get_future();
    std::thread asking([&] {
        SP<SettingsBrush> brush(new SettingsBrush());
        brush->SetSize(37);
        d.f.Drawer().SetBrush(brush);
        d.f.Drawer().SetSettingsPainter(SettingsPainter::Create(), nullptr);
        d.f.Drawer().HasMarks({});
        d.f.Drawer().GetStepCount();
        answered.set_value(static_cast<int>(d.f.Drawer().GetBrush()->GetSize()));
    });
    const bool atOnce = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    SearchGate().Open();
    asking.join();
    search.join();
    EXPECT_TRUE(atOnce) << "the document kept its callers waiting for the search";
    EXPECT_EQ(answer.get(), 37);
    EXPECT_EQ(d.f.Drawer().GetStepCount(), steps + 1);
    EXPECT_TRUE(d.f.Drawer().HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));
}

// A step made while the search ran (the selection set meanwhile) is not overwritten by the search's
// answer, which belongs to the step it began on: the search's selection is dropped.
TEST(SegmentationStageTest, AStepMadeDuringTheSearchDropsItsAnswer)
{
    Recorded d(true);
    const unsigned steps = d.f.Drawer().GetStepCount();
    SearchGate().Close();
    std::thread search([&] { d.f.Drawer().ApplyEffectsSettings(SegmentationPackage(), {}); });
    ASSERT_TRUE(SearchGate().WaitUntilReached());
    d.f.Drawer().SetSelectionMask(
        MakeSelection(40, 30, [](int x, int) { return x < 3 ? BrushConstants::INDEX_SELECT_FOREGROUND : 0; }),
        MaskInfo::MaskInfoEx());
    SearchGate().Open();
    search.join();
    EXPECT_EQ(d.f.Drawer().GetStepCount(), steps + 1) << "the selection set meanwhile, and nothing else";
    const SP<Proc::IDataVideo> selection = d.f.Drawer().GetSelectionMask(-1);
    ASSERT_TRUE(selection);
    const std::vector<std::uint8_t> values = Values(*selection);
    EXPECT_EQ(values[0], BrushConstants::INDEX_SELECT_FOREGROUND);
    EXPECT_EQ(values[std::size_t(10 * 40 + 15)], 0) << "the square the search found is not the selection";
}

// The current selection is the segmentation's hints: object marks (painted or found) as the foreground
// value, background marks as the background value, the rest a third value.
TEST(SegmentationStageTest, TheSelectionIsHandedOverAsHints)
{
    Recorded d(true);
    d.f.Drawer().SetSelectionMask(MakeSelection(40, 30,
                                                [](int x, int) {
                                                    return x < 2   ? BrushConstants::INDEX_SELECT_FOREGROUND
                                                           : x < 4 ? BrushConstants::INDEX_SELECT_FOUND
                                                           : x < 6 ? BrushConstants::INDEX_SELECT_BACKGROUND
                                                                   : 0;
                                                }),
                                  MaskInfo::MaskInfoEx());
    d.f.Drawer().ApplyEffectsSettings(SegmentationPackage(), {});
    ASSERT_EQ(LastHints().size(), 40u * 30u);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(LastHints()[std::size_t(x)], x < 4 ? 255 : x < 6 ? 0 : 128) << x;
}

}  // namespace
}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
