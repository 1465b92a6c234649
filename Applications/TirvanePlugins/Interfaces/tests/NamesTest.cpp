/*
 * Pins the text of shared name constants by comparing them with literals written a second time.
 * The constants serve as string keys, and a changed spelling would still compile, so it has to
 * show up here. Plugin and paint tool names go through tables of Name rows; property keys are C
 * strings and need a comparison of their own, and the file names are QStrings. The tests only read
 * constants, so they share no changing state and can run in any order.
 */
#include <TirvanePluginsInt/IRestorable.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PluginNames.h>
#include <TirvanePluginsInt/PropertyConstants.h>
#include <TirvanePluginsInt/WorkspaceControllerFileNames.h>

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

using namespace Zelbor::Tirvane;

namespace {

// One table row: a constant and the text expected of it.
struct Name
{
    // Bound to the real constant without a copy. The constants have static storage and so outlive
    // the tables, which are local to a test.
    const std::string& constant;
    // A C string is enough here: with a std::string on the other side, EXPECT_EQ compares the
    // characters and not the pointers.
    const char* value;
};

// The rows are written in full because the value can't be made from the constant's name:
// OBJECT_ERASE stands for "TirvaneObjectRemove". A new plugin name isn't picked up by itself and
// stays untested until it gets a row.
TEST(NamesTest, PluginNamesAreTheModuleNames)
{
    const Name names[] = {
        {PluginNames::ADJUST, "TirvaneAdjust"},
        {PluginNames::AUTO_RESTORER, "TirvaneAutoRestorer"},
        {PluginNames::EFFECTS, "TirvaneEffects"},
        {PluginNames::ROTATE, "TirvaneRotate"},
        {PluginNames::RETOUCH, "TirvaneRetouch"},
        {PluginNames::CROP, "TirvaneCrop"},
        {PluginNames::COPYPASTE, "TirvaneCopyPaste"},
        {PluginNames::SHAPE, "TirvaneShape"},
        {PluginNames::TEXT, "TirvaneText"},
        {PluginNames::RESIZE, "TirvaneResize"},
        {PluginNames::OBJECT_ERASE, "TirvaneObjectRemove"},
        {PluginNames::BACKGROUND_REMOVE, "TirvaneBackgroundRemove"},
        {PluginNames::TILTSHIFT, "TirvaneTiltShift"},
        {PluginNames::DENOISE, "TirvaneDenoise"},
        {PluginNames::NOIR, "TirvaneNoir"},
        {PluginNames::SCIENCE, "TirvaneTestEffect"},
        {PluginNames::BRUSH, "TirvaneBrush"},
        {PluginNames::BORDER, "TirvaneBorder"},
        {PluginNames::COLLAGE, "TirvaneCollage"},
        {PluginNames::STUB, "TirvaneStub"},
    };
    for (const Name& name : names)
        EXPECT_EQ(name.constant, name.value);
}

// Makes a whole row from one identifier: PAINT_TOOL(LASSO) becomes {PaintTools::LASSO, "LASSO"}.
// The # operator quotes the argument as it is spelled, so the expected text can't drift from the
// identifier in the row.
#define PAINT_TOOL(name)        \
    {                           \
        PaintTools::name, #name \
    }

// Holds the paint tools to a stricter rule than the plugins: the value has to equal the
// identifier. Renaming a constant without its text, or the reverse, fails here or doesn't compile.
TEST(NamesTest, EveryPaintToolIsItsOwnName)
{
    const Name names[] = {
        PAINT_TOOL(EMPTY),
        PAINT_TOOL(POLYGON),
        PAINT_TOOL(LASSO),
        PAINT_TOOL(ORIGINAL_IMAGE),
        PAINT_TOOL(ORIGINAL_SIDE_BY_SIDE),
        PAINT_TOOL(BRUSH),
        PAINT_TOOL(WAND),
        PAINT_TOOL(ERASE),
        PAINT_TOOL(CLONE),
        PAINT_TOOL(CROP),
        PAINT_TOOL(BRUSH_FOREGROUND),
        PAINT_TOOL(BRUSH_BACKGROUND),
        PAINT_TOOL(BRUSH_REFINE_EDGE),
        PAINT_TOOL(ERASE_BACKGROUND),
        PAINT_TOOL(MASK_BRUSH_FOREGROUND),
        PAINT_TOOL(MASK_BRUSH_BACKGROUND),
        PAINT_TOOL(MAGNETIC_LASSO),
        PAINT_TOOL(DRAG_IMAGE),
        PAINT_TOOL(ALIGNMENT_HORIZON),
        PAINT_TOOL(ROTATE),
        PAINT_TOOL(TEXT),
        PAINT_TOOL(PASTE_IMAGE),
        PAINT_TOOL(AREA_SELECTION_RECTANGLE),
        PAINT_TOOL(AREA_SELECTION_LASSO),
        PAINT_TOOL(AREA_SELECTION_POLYGON),
        PAINT_TOOL(RETOUCH_BLEMISH_REMOVE),
        PAINT_TOOL(RETOUCH_GLARE_REMOVE),
        PAINT_TOOL(RETOUCH_REDEYE_BRUSH),
        PAINT_TOOL(RETOUCH_EYE_WIDENING),
        PAINT_TOOL(RETOUCH_FOUNDATION_BRUSH),
        PAINT_TOOL(RETOUCH_FOUNDATION_ERASE),
        PAINT_TOOL(RETOUCH_SKIN_SMOOTH_BRUSH),
        PAINT_TOOL(RETOUCH_SKIN_SMOOTH_ERASE),
        PAINT_TOOL(RETOUCH_WRINKLES_REMOVE),
        PAINT_TOOL(RETOUCH_BLUSHER_BRUSH),
        PAINT_TOOL(RETOUCH_BLUSHER_ERASE),
        PAINT_TOOL(RETOUCH_EYECOLOR_BRUSH),
        PAINT_TOOL(RETOUCH_EYECOLOR_ERASE),
        PAINT_TOOL(RETOUCH_EYESHADOW_BRUSH),
        PAINT_TOOL(RETOUCH_EYESHADOW_ERASE),
        PAINT_TOOL(RETOUCH_MASCARA_BRUSH),
        PAINT_TOOL(RETOUCH_MASCARA_ERASE),
        PAINT_TOOL(RETOUCH_EYEBROW_BRUSH),
        PAINT_TOOL(RETOUCH_EYEBROW_ERASE),
        PAINT_TOOL(RETOUCH_LIPSTICK_BRUSH),
        PAINT_TOOL(RETOUCH_LIPSTICK_ERASE),
        PAINT_TOOL(RETOUCH_TEETH_BRUSH),
        PAINT_TOOL(RETOUCH_TEETH_ERASE),
        PAINT_TOOL(RETOUCH_HAIR_BRUSH),
        PAINT_TOOL(RETOUCH_HAIR_ERASE),
        PAINT_TOOL(RETOUCH_FACE_SHAPE),
        PAINT_TOOL(RETOUCH_BRUSH_SLIM),
        PAINT_TOOL(RETOUCH_BRUSH_FAT),
        PAINT_TOOL(RETOUCH_BRUSH_FINGER),
        PAINT_TOOL(AUTO_RESTORER),
        PAINT_TOOL(BORDER),
        PAINT_TOOL(COLLAGE),
        PAINT_TOOL(ADJUST_DEFAULT),
        PAINT_TOOL(ADJUST_SELECT_BRUSH),
        PAINT_TOOL(ADJUST_SELECT_ERASE),
        PAINT_TOOL(ADJUST_SELECT_LASSO),
        PAINT_TOOL(ADJUST_SELECT_POLYGON),
        PAINT_TOOL(ADJUST_SELECT_RECT),
        PAINT_TOOL(ADJUST_SELECT_WAND),
        PAINT_TOOL(SHAPE_ARROW),
        PAINT_TOOL(SHAPE_LINE),
        PAINT_TOOL(SHAPE_MARKER),
        PAINT_TOOL(SHAPE_FRAME),
        PAINT_TOOL(BALLOON),
        PAINT_TOOL(TILT_SHIFT_BIG_AIM),
        PAINT_TOOL(TILT_SHIFT_SMALL_AIM),
        PAINT_TOOL(TILT_SHIFT_HORIZONTAL),
        PAINT_TOOL(TILT_SHIFT_VERTICAL),
        PAINT_TOOL(TILT_SHIFT_BRUSH),
        PAINT_TOOL(TILT_SHIFT_ERASE),
        PAINT_TOOL(NOIR_BRUSH),
        PAINT_TOOL(NOIR_ERASE),
        PAINT_TOOL(NOIR_EMPTY),
        PAINT_TOOL(PAINTING_BRUSH),
        PAINT_TOOL(PAINTING_ERASE),
        PAINT_TOOL(TEST_BRUSH),
        PAINT_TOOL(TEST_ERASE),
        PAINT_TOOL(TEST_GRAPHICS_ITEM_IMAGE),
        PAINT_TOOL(TEST_GRAPHICS_ITEM_TEXT),
    };
    // A set drops repeats, so its final size tells whether two constants share a text.
    std::set<std::string> distinct;
    for (const Name& name : names) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run lists all the wrong names.
        EXPECT_EQ(name.constant, name.value);
        // The constant goes in, not the expected text, so that a clash between the real values is
        // what counts.
        distinct.insert(name.constant);
    }
    // 84 is the number of rows above. Two constants with one text would give 83, and so would a
    // row listed twice; a row with a new text makes it 85, and the number has to follow.
    EXPECT_EQ(distinct.size(), 84u);
}

// Covers three kinds of string, each with the comparison its type needs: const char* for the
// property keys, QString for the file names and std::string for IRestorable::VALUE.
TEST(NamesTest, PropertiesAndFileNames)
{
    const std::pair<const char*, const char*> properties[] = {
        {PropertyConstants::NAME, "name"},
        {PropertyConstants::UI_INTERACTION, "interaction"},
        {PropertyConstants::MENU_POSITION, "menuPosition"},
        {PropertyConstants::FILL_COLOR, "fillColor"},
        {PropertyConstants::MODE, "mode"},
        {PropertyConstants::TOOLTIP, "tooltipText"},
        {PropertyConstants::STATE, "state"},
        {PropertyConstants::HOVERED, "hover"},
        {PropertyConstants::MAIN_CANVAS, "mainCanvas"},
        {PropertyConstants::ORDER, "order"},
        {PropertyConstants::TYPE, "type"},
        {PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY, "dynamicMenuActionPriority"},
    };
    // Both sides are plain pointers, so EXPECT_EQ would compare addresses, and equal literals from
    // two translation units needn't share one. EXPECT_STREQ compares the characters.
    for (const auto& property : properties)
        EXPECT_STREQ(property.first, property.second);

    // QString compares with a narrow literal by converting it, so these two lines rely on Qt's
    // implicit casts from char strings being enabled.
    EXPECT_EQ(WorkspaceControllerFileNames::PREVIEW_NAME, "preview.png");
    EXPECT_EQ(WorkspaceControllerFileNames::LOCK_NAME, "lock");
    EXPECT_EQ(IRestorable::VALUE, "Value");
}

}  // namespace
