// The retouch tool's paint modes: the table in order, what each mode makes, and the registration.
#include <TirvaneRetouch/DrawingTool/DrawingToolBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolColorBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolErase.h>
#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterEffectBlenderWithErase.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/ToolPanelDocument.h>

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// The expected names are written out in full, so inserting, dropping or moving a row of the table
// fails here and names the first row that differs. The row numbers used further down rely on this
// order.
TEST(RetouchPaintModesTest, TwentyNineModesOfTheRetouchToolInTableOrder)
{
    const std::vector<RetouchPaintModes::Mode> table = RetouchPaintModes::Table();
    const std::vector<std::string> names = {
        PaintTools::RETOUCH_BLEMISH_REMOVE,    PaintTools::RETOUCH_GLARE_REMOVE,
        PaintTools::RETOUCH_REDEYE_BRUSH,      PaintTools::RETOUCH_WRINKLES_REMOVE,
        PaintTools::RETOUCH_EYE_WIDENING,      PaintTools::RETOUCH_FACE_SHAPE,
        PaintTools::RETOUCH_BRUSH_SLIM,        PaintTools::RETOUCH_BRUSH_FAT,
        PaintTools::RETOUCH_BRUSH_FINGER,      PaintTools::RETOUCH_FOUNDATION_BRUSH,
        PaintTools::RETOUCH_FOUNDATION_ERASE,  PaintTools::RETOUCH_BLUSHER_BRUSH,
        PaintTools::RETOUCH_BLUSHER_ERASE,     PaintTools::RETOUCH_EYECOLOR_BRUSH,
        PaintTools::RETOUCH_EYECOLOR_ERASE,    PaintTools::RETOUCH_EYESHADOW_BRUSH,
        PaintTools::RETOUCH_EYESHADOW_ERASE,   PaintTools::RETOUCH_EYEBROW_BRUSH,
        PaintTools::RETOUCH_EYEBROW_ERASE,     PaintTools::RETOUCH_LIPSTICK_BRUSH,
        PaintTools::RETOUCH_LIPSTICK_ERASE,    PaintTools::RETOUCH_HAIR_BRUSH,
        PaintTools::RETOUCH_HAIR_ERASE,        PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH,
        PaintTools::RETOUCH_SKIN_SMOOTH_ERASE, PaintTools::RETOUCH_MASCARA_BRUSH,
        PaintTools::RETOUCH_MASCARA_ERASE,     PaintTools::RETOUCH_TEETH_BRUSH,
        PaintTools::RETOUCH_TEETH_ERASE,
    };
    // This stops the test on a mismatch because the loop uses one index for both lists; a longer
    // table would read past the end of names.
    ASSERT_EQ(table.size(), names.size());
    // A set counts distinct names, so a repeated eraser row could not make up for a missing one.
    std::set<std::string> erasers;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, names[i]);
        EXPECT_EQ(table[i].mode.toolId, DovizIded::IToolsId::Retouch);
        EXPECT_EQ(table[i].mode.statistics.GetName(), Statistics::NAME_RETOUCH_TOOL_SELECTED);
        if (IsToolEraser(table[i].name))
            erasers.insert(table[i].name);
    }
    // The ten are foundation, blusher, eye colour, eyeshadow, eyebrow, lipstick, hair, skin
    // smoothing, mascara and teeth. Tools that only take something away, such as glare removal, do
    // not count as erasers.
    EXPECT_EQ(erasers.size(), 10u);
    // Counted from 0, rows 6, 7 and 8 are the slim, fat and finger brushes. They share one event
    // name, so the tool name parameter is what tells them apart in the statistics.
    const struct
    {
        size_t row;
        const char* toolName;
    } reshape[] = {{6, "shapechange_decrease"}, {7, "shapechange_increase"}, {8, "shapechange_finger"}};
    for (const auto& row : reshape)
        EXPECT_EQ(table[row.row].mode.statistics.GetParams().at(Statistics::KEY_TOOL_NAME), row.toolName);
    EXPECT_TRUE(table[0].mode.statistics.GetParams().empty());
}

TEST(RetouchPaintModesTest, EveryFactoryMakesANewObjectOfItsClass)
{
    Zelbor::Testing::ToolPanelDocument document(40, 30);
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    for (const RetouchPaintModes::Mode& mode : RetouchPaintModes::Table()) {
        // Both painters stay alive together, so the second cannot land on the freed address of the
        // first and the pointer comparison means something.
        const SP<DovizIded::ISettingsPainter> first = mode.mode.settingsPainterFactory();
        const SP<DovizIded::ISettingsPainter> second = mode.mode.settingsPainterFactory();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get()) << mode.name;
        EXPECT_EQ(first->GetClassId(), second->GetClassId());
        const SP<IDrawingTool> tool = mode.mode.drawingToolFactory(view, document.Drawer());
        const SP<IDrawingTool> other = mode.mode.drawingToolFactory(view, document.Drawer());
        // Two null tools would compare equal, so this also catches a factory that returns nothing
        // both times.
        EXPECT_NE(tool.get(), other.get()) << mode.name;
    }
    // The colour erasers keep the colour brush; the skin, mascara and teeth erasers are erasers.
    const auto toolOf = [&view, &document](const std::string& name) {
        for (const RetouchPaintModes::Mode& mode : RetouchPaintModes::Table())
            if (mode.name == name)
                return mode.mode.drawingToolFactory(view, document.Drawer());
        // An unknown name ends as a null tool; dynamic_cast of null is null, so the check below
        // fails instead of crashing.
        return SP<IDrawingTool>();
    };
    EXPECT_TRUE(dynamic_cast<DrawingToolColorBrush*>(toolOf(PaintTools::RETOUCH_LIPSTICK_ERASE).get()));
    EXPECT_TRUE(dynamic_cast<DrawingToolErase*>(toolOf(PaintTools::RETOUCH_SKIN_SMOOTH_ERASE).get()));
    EXPECT_TRUE(dynamic_cast<DrawingToolBrush*>(toolOf(PaintTools::RETOUCH_WRINKLES_REMOVE).get()));
}

// The registry is static and may already hold entries when this test runs. The size after the
// first call is therefore the reference, not the number of rows in the table.
TEST(RetouchPaintModesTest, RegisteringTwiceLeavesOneEntryPerName)
{
    RetouchPaintModes::Register();
    const size_t count = IPaintToolsRegistrator::s_paintModes.size();
    RetouchPaintModes::Register();
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.size(), count);
    for (const RetouchPaintModes::Mode& mode : RetouchPaintModes::Table()) {
        ASSERT_EQ(IPaintToolsRegistrator::s_paintModes.count(mode.name), 1u) << mode.name;
        // Once registered, a name may not also be present among the cached modes.
        EXPECT_EQ(IPaintToolsRegistrator::s_cachedPaintModes.count(mode.name), 0u);
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
