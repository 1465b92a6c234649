// The selection brushes' grey overlay and outline over the real paint-mode switchboard: they show only
// while a selection mode is active. Leaving for the edge modes or the cut-out object's drag mode takes
// them off the picture, so the removal result is not seen darkened; coming back shows them again.
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>
#include <TirvaneBackgroundRemove/Settings/BackgroundRemovePaintModes.h>

#include "BackgroundRemoveTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using DovizIded::IDovizIdedBrush;

struct ShownItems
{
    int overlays = 0;
    int outlines = 0;
};

class SelectionOverlayAcrossModesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const BackgroundRemovePaintModes::Mode& entry : BackgroundRemovePaintModes::Table())
            IPaintToolsRegistrator::RegisterPaintTool(entry.name, entry.mode, false);
        view = new WorkspaceView(&window);
        view->setScene(&stage.scene);
        view->resize(200, 150);
        registry = std::make_shared<PaintDrawingTools>(*view, *view->GetToolTipManager());
        for (const std::string& mode : {PaintTools::BRUSH_FOREGROUND, PaintTools::MASK_BRUSH_FOREGROUND,
                                        PaintTools::BRUSH_REFINE_EDGE, PaintTools::DRAG_IMAGE}) {
            auto* button = new QToolButton(&window);
            registry->AddControlToGroup(button, mode);
        }
        registry->SetWorkspaceController(stage.controller);
        // Object marks in a box, background marks along the left edge: the object counts as found.
        ApplyMarks(*stage.drawer, [](int x, int y) -> std::uint8_t {
            if (x >= 40 && x < 80 && y >= 30 && y < 60)
                return IDovizIdedBrush::INDEX_SELECT_FOREGROUND;
            return x < 10 ? IDovizIdedBrush::INDEX_SELECT_BACKGROUND : 0;
        });
    }
    void TearDown() override { registry.reset(); }

    ShownItems Shown() const
    {
        ShownItems shown;
        for (QGraphicsItem* item : stage.scene.items()) {
            if (!item->isVisible())
                continue;
            if (dynamic_cast<DrawingToolBackground::GrayRegionItem*>(item))
                ++shown.overlays;
            if (dynamic_cast<TirvaneDrawingTools::PathItem*>(item))
                ++shown.outlines;
        }
        return shown;
    }

    DocumentStage stage;
    QWidget window;
    WorkspaceView* view = nullptr;
    std::shared_ptr<PaintDrawingTools> registry;
};

TEST_F(SelectionOverlayAcrossModesTest, OnlyTheSelectionModesShowTheOverlayAndTheOutline)
{
    registry->ActivateMode(PaintTools::BRUSH_FOREGROUND);
    ASSERT_EQ(Shown().overlays, 1) << "the object brush shows the overlay over found marks";
    ASSERT_GE(Shown().outlines, 1);

    for (const std::string& mode :
         {PaintTools::MASK_BRUSH_FOREGROUND, PaintTools::BRUSH_REFINE_EDGE, PaintTools::DRAG_IMAGE}) {
        registry->ActivateMode(PaintTools::BRUSH_FOREGROUND);
        registry->ActivateMode(mode);
        EXPECT_EQ(Shown().overlays, 0) << mode;
        EXPECT_EQ(Shown().outlines, 0) << mode;
    }

    registry->ActivateMode(PaintTools::BRUSH_FOREGROUND);
    EXPECT_EQ(Shown().overlays, 1) << "back in the selection step the overlay shows again";
    EXPECT_GE(Shown().outlines, 1);
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
