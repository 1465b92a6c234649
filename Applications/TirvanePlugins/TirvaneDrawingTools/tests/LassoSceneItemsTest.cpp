// The magnetic lasso's items over the picture: they join the view's scene and leave it with the document,
// the point follows where it is told, and the grey dims what the outlines leave out, never while an
// outline is drawn.
#include "DrawingTools/LassoMagnetic/LassoSceneItems.h"

#include "LassoTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoInfoToolTipWidget.h>
#include <TirvaneDrawingTools/SceneItems/GreyRegionItem.h>

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using Testing::IgnoringCallback;
using Testing::OutlineWithKeys;

// Corners run from the top left round to the bottom left, and the first is not repeated:
// Square(10, 10, 50) gives (10, 10), (60, 10), (60, 60), (10, 60).
QPolygon Square(int left, int top, int size)
{
    return QPolygon(QVector<QPoint>{QPoint(left, top), QPoint(left + size, top),
                                    QPoint(left + size, top + size), QPoint(left, top + size)});
}

struct ItemsStage
{
    ItemsStage() : view(&scene)
    {
        scene.setSceneRect(0, 0, 200, 200);
        view.resize(240, 240);
    }

    // The key set 0 to 3 makes every corner of a four-point outline a key point; a longer polygon
    // would get plain points after the fourth. release() hands the outline from the unique_ptr to
    // the shared pointer, which then owns it alone.
    LassoSceneItems::Outlines Outline(const QPolygon& points, bool minus)
    {
        return LassoSceneItems::Outlines{QSharedPointer<LassoPolygon>(
            OutlineWithKeys(view, callback, points, {0, 1, 2, 3}, minus).release())};
    }

    // Declared before the view, whose constructor takes its address; members go in reverse order,
    // so the view is destroyed while the scene still exists.
    QGraphicsScene scene;
    QGraphicsView view;
    IgnoringCallback callback;
};

TEST(LassoSceneItemsTest, TheItemsJoinTheViewsSceneAndLeaveItWhenRemoved)
{
    ItemsStage stage;
    // Taken before the items exist, so that the same count after Remove() shows that they left
    // nothing behind.
    const int before = stage.scene.items().size();
    LassoSceneItems items(stage.view);
    EXPECT_GT(stage.scene.items().size(), before);
    ASSERT_NE(items.GetGreyRegion(), nullptr);
    EXPECT_EQ(items.GetGreyRegion()->scene(), &stage.scene);
    EXPECT_FALSE(items.IsFakePointShown()) << "the point waits for the first outline";
    ASSERT_NE(items.GetInfoTip(), nullptr);
    // The tip is a child of the view and not a scene item, so the scene counts say nothing about
    // it; after Remove() it can still be reached and is only hidden.
    EXPECT_EQ(items.GetInfoTip()->parent(), &stage.view);

    items.ShowFakePoint(true, QPoint(40, 60));
    EXPECT_TRUE(items.IsFakePointShown());
    EXPECT_EQ(items.FakePointCenter(), QPointF(40, 60));
    items.HideFakePoint();
    EXPECT_FALSE(items.IsFakePointShown());

    items.Remove();
    EXPECT_EQ(stage.scene.items().size(), before);
    EXPECT_EQ(items.GetGreyRegion(), nullptr);
    EXPECT_FALSE(items.IsFakePointShown());
    EXPECT_EQ(items.FakePointCenter(), QPointF());
    EXPECT_FALSE(items.GetInfoTip()->isVisible());
    // Whatever the tool still asks afterwards does nothing.
    items.ShowFakePoint(true, QPoint(1, 1));
    items.HideFakePoint();
    // The outline is a temporary, so unless the call keeps a reference it is gone before the scene
    // is counted below.
    items.UpdateGreyRegion(false, stage.Outline(Square(10, 10, 50), false));
    items.Remove();
    EXPECT_EQ(stage.scene.items().size(), before);
}

TEST(LassoSceneItemsTest, TheGreyDimsWhatTheOutlinesLeaveOutButNeverWhileOneIsDrawn)
{
    ItemsStage stage;
    LassoSceneItems items(stage.view);
    const GreyRegionItem* grey = items.GetGreyRegion();
    ASSERT_NE(grey, nullptr);
    const LassoSceneItems::Outlines plus = stage.Outline(Square(10, 10, 50), false);
    const LassoSceneItems::Outlines minus = stage.Outline(Square(100, 100, 40), true);
    // Copies shared pointers, not outlines: the combined list refers to the same two objects,
    // adding one first.
    LassoSceneItems::Outlines both = plus;
    both.push_back(minus.front());

    struct Case
    {
        const char* what;
        bool drawing;
        LassoSceneItems::Outlines outlines;
        bool shown;
        // The dimming flag of each section, in order: an adding outline cuts a hole (false), a
        // subtracting one dims (true).
        std::vector<bool> dims;
    };
    // One set of items serves all rows, so each update must replace the state the row before left.
    // The row being drawn passes a real outline, so only the drawing flag can account for the
    // hidden grey.
    const Case cases[] = {
        {"no outline", false, {}, false, {}},
        {"an outline being drawn", true, plus, false, {}},
        {"an adding outline", false, plus, true, {false}},
        {"a subtracting outline", false, minus, true, {true}},
        {"both, in their order", false, both, true, {false, true}},
    };
    for (const Case& c : cases) {
        items.UpdateGreyRegion(c.drawing, c.outlines);
        EXPECT_EQ(grey->isVisible(), c.shown) << c.what;
        // A hidden row has no sections to compare; its empty list is just a filler.
        if (!c.shown)
            continue;
        std::vector<bool> dims;
        for (const auto& section : grey->GetSections())
            dims.push_back(section.second);
        EXPECT_EQ(dims, c.dims) << c.what;
    }
    // Checks where the hole lies, which the flags alone do not show: its bounds must span 10 to 60
    // both ways.
    items.UpdateGreyRegion(false, plus);
    EXPECT_EQ(grey->GetSections().front().first.boundingRect(), Square(10, 10, 50).boundingRect());
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
