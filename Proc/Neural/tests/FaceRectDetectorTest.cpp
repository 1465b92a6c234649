/*
 * Tests face finding on two levels: the geometry helpers with numbers worked by hand, and the
 * whole detector on dark pictures with one bright square. The detector tests share one model
 * environment, and the three stage models are installed again before each test, so a test may
 * remove or replace one. If the models cannot be prepared, the detector tests are skipped with the
 * reason, while the geometry tests still run.
 */
#include "NeuralTestSupport.h"

#include "../src/Detectors/FaceRectGeometry.h"

#include <Neural/CreateNeural.h>

#include <BaseRuntime/Exceptions/NeuralException.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

using FaceRect::RectInfo;
using FaceRect::Size;

// Both x edges come before both y edges, unlike the final FaceRect::Box, which lists the two low
// edges first. The fractional fields keep their defaults, so a test that needs them sets them
// afterwards.
RectInfo Box(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2, double score = 0.9,
             std::int64_t index = 0)
{
    RectInfo rect;
    rect.x1 = x1;
    rect.x2 = x2;
    rect.y1 = y1;
    rect.y2 = y2;
    rect.score = score;
    rect.index = index;
    return rect;
}

TEST(FaceRectGeometryTest, PyramidOfA640x480Picture)
{
    // The sizes fit a factor of about 0.709 applied again and again to the unrounded size. The
    // last height shows it: 480 x 0.709^10 is 15.4 and gives 15, whereas the rounded 22 x 0.709
    // would give 16.
    const Size expected[] = {{640, 480}, {454, 340}, {322, 241}, {228, 171}, {162, 121}, {115, 86},
                             {81, 61},   {58, 43},   {41, 31},   {29, 22},   {21, 15}};
    const auto levels = FaceRect::PyramidLevels(640, 480);
    ASSERT_EQ(levels.size(), std::size(expected));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(levels[i].first, expected[i]);
    }
    EXPECT_EQ(FaceRect::ScoreMapWidth(640), 315u);
    // A short side of 12 is too small for even one level, while 13 gives exactly one.
    EXPECT_TRUE(FaceRect::PyramidLevels(100, 12).empty());
    EXPECT_EQ(FaceRect::PyramidLevels(13, 13).size(), 1u);
}

TEST(FaceRectGeometryTest, LongPicturesAreWorkedAt640)
{
    struct Case
    {
        std::uint32_t width, height;
        Size work;
    };
    // The longer side is brought down to 640 and the other follows in proportion: 641 x 100 gives
    // 100 x 640 / 641 = 99.8, rounded to 100. Smaller pictures such as 5 x 5 are not enlarged.
    const Case cases[] = {{640, 480, {640, 480}},
                          {1280, 720, {640, 360}},
                          {641, 100, {640, 100}},
                          {100, 1280, {50, 640}},
                          {5, 5, {5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(FaceRect::WorkSize(c.width, c.height), c.work);
    }
}

TEST(FaceRectGeometryTest, SuppressionKeepsTheBestOfOverlappingBoxes)
{
    // Two equal boxes: only the higher score.
    std::vector<RectInfo> same = {Box(0, 10, 0, 10, 0.7, 0), Box(0, 10, 0, 10, 0.8, 1)};
    std::vector<RectInfo> kept = FaceRect::NMS(same, 0.5, FaceRect::Union);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].score, 0.8);

    // Two disjoint boxes: both, higher score first.
    std::vector<RectInfo> apart = {Box(0, 10, 0, 10, 0.7, 0), Box(20, 30, 20, 30, 0.8, 1)};
    kept = FaceRect::NMS(apart, 0.5, FaceRect::Union);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].x1, 20);
    EXPECT_EQ(kept[1].x1, 0);

    // A small box inside a large one: kept by the union, dropped by the smaller area.
    std::vector<RectInfo> nested = {Box(0, 20, 0, 20, 0.9, 0), Box(0, 5, 0, 5, 0.8, 1)};
    // The overlap is the whole small box. Against the union it is about 25 / 400, far below the
    // limit of 0.5, but against the smaller area it is 25 / 25 = 1, so the lower score goes.
    EXPECT_EQ(FaceRect::NMS(nested, 0.5, FaceRect::Union).size(), 2u);
    EXPECT_EQ(FaceRect::NMS(nested, 0.5, FaceRect::Min).size(), 1u);
}

TEST(FaceRectGeometryTest, CalibrationMovesEdgesByTheBoxSize)
{
    // The box counts its end pixels, so it is 19 - 10 + 1 = 10 wide and 39 - 20 + 1 = 20 high. On
    // entry the fractional fields hold shifts in units of that size, and afterwards they hold
    // edges: 10 + 0.5 x 10 = 15, 19 - 0.1 x 10 = 18 and 20 + 0.25 x 20 = 25.
    std::vector<RectInfo> list = {Box(10, 19, 20, 39)};
    list[0].fx1 = 0.5;
    list[0].fx2 = -0.1;
    list[0].fy1 = 0.25;
    list[0].fy2 = 0.0;
    FaceRect::CalibrateRects(list, FaceRect::Union);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list[0].fx1, 15.0);
    EXPECT_DOUBLE_EQ(list[0].fx2, 18.0);
    EXPECT_DOUBLE_EQ(list[0].fy1, 25.0);
    EXPECT_DOUBLE_EQ(list[0].fy2, 39.0);
}

TEST(FaceRectGeometryTest, OverlappingFinalBoxesAreAveraged)
{
    // The first two boxes overlap and merge into their mean, (0 + 2) / 2 = 1 and (10 + 12) / 2 =
    // 11. The third stands alone and keeps its edges.
    std::vector<RectInfo> list = {Box(0, 10, 0, 10), Box(2, 12, 2, 12), Box(50, 60, 50, 60)};
    const std::vector<FaceRect::Box> boxes = FaceRect::Group(list);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (FaceRect::Box{1, 1, 11, 11}));
    EXPECT_EQ(boxes[1], (FaceRect::Box{50, 50, 60, 60}));
    // Group also writes the number of its group into each input box, so the list is changed by the
    // call.
    EXPECT_EQ(list[1].index, 0);
    EXPECT_EQ(list[2].index, 1);
}

TEST(FaceRectGeometryTest, FinalBoxesAreClampedToTheWorkPicture)
{
    struct Case
    {
        double right;
        std::int32_t x2;
    };
    // A right edge of exactly W stays; beyond W it becomes W - 1.
    for (const Case& c : {Case{100.0, 100}, Case{100.5, 99}}) {
        SCOPED_TRACE(c.right);
        RectInfo rect;
        rect.fx1 = c.right - 40.0;
        rect.fx2 = c.right;
        rect.fy1 = 10.0;
        rect.fy2 = 50.0;
        FaceRect::FinalBox(rect, 100, 80, 1.0);
        EXPECT_EQ(rect.x2, c.x2);
        EXPECT_EQ(rect.index, -1);
    }
    RectInfo scaled;
    scaled.fx1 = 10.0;
    scaled.fx2 = 30.0;
    scaled.fy1 = 10.0;
    scaled.fy2 = 30.0;
    // The edges become 10.02 and 30.05 at this scale and end as the whole numbers 10 and 30.
    FaceRect::FinalBox(scaled, 640, 100, 641.0 / 640.0);
    EXPECT_EQ(scaled.x1, 10);
    EXPECT_EQ(scaled.x2, 30);
    // The same rect is finished a second time: at scale 2 the edges 10 and 30 become 20 and 60.
    FaceRect::FinalBox(scaled, 640, 360, 2.0);
    EXPECT_EQ(scaled.x1, 20);
    EXPECT_EQ(scaled.y2, 60);
}

// The static members last for the whole suite, and SetUp brings the installed models back to a
// known state for each test.
class FaceRectDetectorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_environment = new Testing::ModelsOfVersion3();
        // The reason given by the environment comes first. Only when it is empty are the
        // detector's models written, and then the string holds that step's own reason, if any.
        s_unavailable = s_environment->Models().Unavailable();
        if (s_unavailable.empty())
            s_unavailable = Testing::WriteDetectorModels(Folder());
    }
    static void TearDownTestSuite()
    {
        delete s_environment;
        s_environment = nullptr;
    }

    void SetUp() override
    {
        if (!s_unavailable.empty())
            GTEST_SKIP() << s_unavailable;
        // This also undoes what an earlier test removed or swapped. One and the same model file
        // serves as both RNet and ONet.
        Testing::InstallModel(Folder(), "proposal", "FaceDetectionPNet");
        Testing::InstallModel(Folder(), "const_face_stage", "FaceDetectionRNet");
        Testing::InstallModel(Folder(), "const_face_stage", "FaceDetectionONet");
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, as it goes through s_environment.
    static const std::string& Folder() { return s_environment->Models().Libraries(); }

    // A dark picture with a bright square [left, left + side) x [top, top + side).
    static std::vector<NeuralResult::Rectangle> Detect(std::uint32_t width, std::uint32_t height, int left,
                                                       int top, int side)
    {
        // Each call makes its own detector, so none carries over state from an earlier picture.
        SP<NeuralBase> detector(CreateNeural(FaceRectDetector));
        SP<IDataVideo> frame = Testing::MakeBgr(width, height, [=](std::uint32_t x, std::uint32_t y) {
            // The right and bottom bounds are exclusive, so a side of 0 leaves the picture wholly
            // black.
            const bool inside =
                int(x) >= left && int(x) < left + side && int(y) >= top && int(y) < top + side;
            return inside ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{0, 0, 0};
        });
        std::unique_ptr<NeuralResult> result(detector->Process(frame));
        // Kind 5 has to go with a payload of rectangles, or std::get below throws. The width check
        // shows that the caller's frame is not reduced, even when the detector works on a smaller
        // picture.
        EXPECT_EQ(result->Kind(), 5);
        EXPECT_EQ(frame->GetFrameInfo()->width, width);
        return std::get<std::vector<NeuralResult::Rectangle>>(result->payload);
    }

    // Turns the outcome of fn into a number: 0 for no exception, the neural error code if there is
    // one, -1 for a NeuralException without a code and -2 for another standard exception.
    static int ErrorCode(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const NeuralException& e) {
            const NeuralError* code = boost::get_error_info<TagNeuralErrorCode>(e);
            return code ? static_cast<int>(*code) : -1;
        } catch (const std::exception&) {
            return -2;
        }
        return 0;
    }

    static Testing::ModelsOfVersion3* s_environment;
    static std::string s_unavailable;
};

Testing::ModelsOfVersion3* FaceRectDetectorTest::s_environment = nullptr;
std::string FaceRectDetectorTest::s_unavailable;

TEST_F(FaceRectDetectorTest, ABrightSquareIsFoundAndADarkPictureHasNone)
{
    const std::vector<NeuralResult::Rectangle> found = Detect(640, 480, 240, 160, 120);
    ASSERT_FALSE(found.empty());
    for (const NeuralResult::Rectangle& rect : found) {
        // The centre is tested rather than the edges, so a box may be larger or smaller than the
        // square. The limits are 240 + 120 = 360 and 160 + 120 = 280.
        const int cx = (rect.first.x + rect.second.x) / 2;
        const int cy = (rect.first.y + rect.second.y) / 2;
        EXPECT_GE(cx, 240);
        EXPECT_LT(cx, 360);
        EXPECT_GE(cy, 160);
        EXPECT_LT(cy, 280);
    }
    EXPECT_TRUE(Detect(640, 480, 0, 0, 0).empty());
}

// A picture worked at half its size answers in its own pixels.
TEST_F(FaceRectDetectorTest, ReducedPicturesAnswerInTheirOwnPixels)
{
    // The work size is 640 x 360, where the square starts at (240, 120). Centres left in work
    // pixels would lie around x = 300, below the 480 asked for here.
    const std::vector<NeuralResult::Rectangle> found = Detect(1280, 720, 480, 240, 240);
    ASSERT_FALSE(found.empty());
    for (const NeuralResult::Rectangle& rect : found) {
        const int cx = (rect.first.x + rect.second.x) / 2;
        const int cy = (rect.first.y + rect.second.y) / 2;
        EXPECT_GE(cx, 480);
        EXPECT_LT(cx, 720);
        EXPECT_GE(cy, 240);
        EXPECT_LT(cy, 480);
    }
}

TEST_F(FaceRectDetectorTest, ATinyPictureNeedsOnlyTheLaterStages)
{
    // A picture 12 pixels high has no pyramid level, so the first stage has nothing to run on and
    // its missing file goes unnoticed. The later stages' models are needed even without
    // candidates: a missing ONet file gives code 1.
    Testing::RemoveModel(Folder(), "FaceDetectionPNet");
    EXPECT_TRUE(Detect(100, 12, 0, 0, 12).empty());
    Testing::RemoveModel(Folder(), "FaceDetectionONet");
    EXPECT_EQ(ErrorCode([] { Detect(100, 12, 0, 0, 12); }), 1);
}

TEST_F(FaceRectDetectorTest, AShortStageAnswerIsAnError)
{
    Testing::InstallModel(Folder(), "const_face_stage_short", "FaceDetectionRNet");
    // The error has to be a plain standard exception (-2), not a NeuralException with a code.
    EXPECT_EQ(ErrorCode([] { Detect(640, 480, 240, 160, 120); }), -2);
}

// Candidates whose boxes leave the picture at the left and top are cropped, padded and kept in place.
TEST_F(FaceRectDetectorTest, AFaceInTheCornerIsFoundThere)
{
    const std::vector<NeuralResult::Rectangle> found = Detect(320, 240, 0, 0, 60);
    ASSERT_FALSE(found.empty());
    for (const NeuralResult::Rectangle& rect : found) {
        // Only upper limits are needed, since the square starts at 0 and ends before 60 in both
        // directions.
        EXPECT_LT((rect.first.x + rect.second.x) / 2, 60);
        EXPECT_LT((rect.first.y + rect.second.y) / 2, 60);
    }
}

}  // namespace
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
