// The patch list: patches shown at their bounds, the pixel budget and its reset, and what empties it.
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/Patch/PatchItemBase.h>
#include <TirvaneDrawingTools/SceneItems/Patch/PatchList.h>

#include <Testing/LogCapture.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;
using PaintPatch = DovizIded::IDovizIdedDrawerPainter::PaintPatch;

PaintPatch Patch(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
                 bool withFrame = true)
{
    PaintPatch patch;
    // The pixels are small whatever the bounds claim: the budget counts the bounds.
    patch.frame = withFrame ? SolidFrame(4, 3) : nullptr;
    // The right and bottom edges are exclusive, so right minus left gives the width back. The sums
    // are 32-bit: 3000000000 + 4 still fits.
    patch.left = left;
    patch.right = left + width;
    patch.top = top;
    patch.bottom = top + height;
    return patch;
}

struct PatchStage
{
    PatchStage() : list(&scene, utils) { StartRuntime(); }
    int SceneItems() const { return scene.items().size(); }

    // Members are built in this order and destroyed in reverse, so the scene and the utilities
    // exist before the list that is given them and outlast it.
    QGraphicsScene scene;
    Util::ImageUtils utils;
    PatchList list;
};

TEST(PatchListTest, ShowsEachPatchAtItsBoundsUntilCleared)
{
    PatchStage stage;
    EXPECT_TRUE(stage.list.addPixmap(Patch(10, 20, 4, 3)));
    // The left edge is beyond 2147483647, the largest signed 32-bit number, so a position passed
    // through an int would come out wrong.
    EXPECT_TRUE(stage.list.addPixmap(Patch(3000000000u, 5, 4, 3)));
    ASSERT_EQ(stage.list.GetItemCount(), 2u);
    EXPECT_EQ(stage.SceneItems(), 2);
    EXPECT_EQ(stage.list.GetItems()[0]->GetItem()->pos(), QPointF(10, 20));
    EXPECT_EQ(stage.list.GetItems()[1]->GetItem()->pos(), QPointF(3000000000.0, 5));
    // Two patches of 4 x 3 make 24. Clearing takes the items off the scene but leaves this total
    // as it was.
    EXPECT_EQ(stage.list.GetAreaTotal(), 24u);
    stage.list.Clear();
    EXPECT_EQ(stage.list.GetItemCount(), 0u);
    EXPECT_EQ(stage.SceneItems(), 0);
    EXPECT_EQ(stage.list.GetAreaTotal(), 24u);
}

TEST(PatchListTest, IgnoresPatchesWithoutPixels)
{
    PatchStage stage;
    Zelbor::Testing::LogCapture log;
    // The call reports success although nothing is added, and the 100 x 100 bounds do not count
    // towards the total.
    EXPECT_TRUE(stage.list.addPixmap(Patch(0, 0, 100, 100, false)));
    EXPECT_EQ(stage.list.GetItemCount(), 0u);
    EXPECT_EQ(stage.list.GetAreaTotal(), 0u);
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "Returned NULL frame when drawing patch."));
}

TEST(PatchListTest, RefusesThePatchAfterTheBudgetIsPassed)
{
    struct Case
    {
        const char* name;
        std::uint64_t totalBefore;
        std::uint32_t width, height;  // of a first patch on an empty list; 0: none
        bool nextAdded;
    } const cases[] = {
        {"exactly the budget", 50000000, 0, 0, true},
        {"one pixel more", 50000001, 0, 0, false},
        {"one large patch", 0, 8000, 7000, false},
        {"a large patch that stays within", 0, 5000, 10000, true},
    };
    // The total is compared before the new patch is counted, and only a total above 50000000
    // refuses. A first patch of 8000 x 7000 is therefore accepted, brings the total to 56000000
    // and makes the next one fail, while 5000 x 10000 lands exactly on the limit and lets the next
    // one in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatchStage stage;
        Zelbor::Testing::LogCapture log;
        stage.list.SetAreaTotal(c.totalBefore);
        if (c.width > 0) {
            EXPECT_TRUE(stage.list.addPixmap(Patch(0, 0, c.width, c.height)));
        }
        const std::size_t before = stage.list.GetItemCount();
        EXPECT_EQ(stage.list.addPixmap(Patch(1, 1, 2, 2)), c.nextAdded);
        if (c.nextAdded) {
            EXPECT_EQ(stage.list.GetItemCount(), before + 1);
        } else {
            // A refusal does more than skip the patch: it also removes the patches already shown
            // and sets the total back to zero.
            EXPECT_EQ(stage.list.GetItemCount(), 0u);
            EXPECT_EQ(stage.SceneItems(), 0);
            EXPECT_EQ(stage.list.GetAreaTotal(), 0u);
            EXPECT_TRUE(log.Has(google::GLOG_INFO, "Patch size too big! Reset picture."));
        }
    }
}

TEST(PatchListTest, AClearedListStillCountsItsBudget)
{
    PatchStage stage;
    stage.list.SetAreaTotal(50000001);
    stage.list.Clear();
    // The total outlives Clear, so this patch is refused. The refusal resets the total, which is
    // why the same patch is accepted on the next call.
    EXPECT_FALSE(stage.list.addPixmap(Patch(0, 0, 1, 1)));
    EXPECT_TRUE(stage.list.addPixmap(Patch(0, 0, 1, 1)));
}

TEST(PatchListTest, EmptiesBeforeTheDocumentIsReplaced)
{
    PatchStage stage;
    BusProbe window;
    stage.list.addPixmap(Patch(0, 0, 4, 3));
    stage.list.addPixmap(Patch(5, 0, 4, 3));
    // The probe is never handed to the stage, so the list has to pick this signal up by itself.
    emit window.beforeWorkspaceControllerReset();
    EXPECT_EQ(stage.list.GetItemCount(), 0u);
    EXPECT_EQ(stage.SceneItems(), 0);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
