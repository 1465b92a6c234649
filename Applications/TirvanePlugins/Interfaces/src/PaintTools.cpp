/*
 * Defines the texts that tell paint tools apart. RegisterPaintTool takes such a text as its key,
 * so two constants with the same text would share one entry and the later registration would
 * replace the earlier. Each value spells its constant exactly; NamesTest checks this and that the
 * 84 values differ, so a new constant needs a row and a higher count there. The strings are
 * std::string objects with static storage, and C++ leaves the order of dynamic initialisation
 * between translation units open: another unit's static initialiser can't count on them being
 * built.
 */
#include <TirvanePluginsInt/PaintTools.h>

namespace Zelbor {
namespace Tirvane {
namespace PaintTools {

// A real key of five letters, not an empty string: EMPTY.empty() is false, so code that looks for
// this tool has to compare with the constant.
const std::string EMPTY = "EMPTY";
const std::string POLYGON = "POLYGON";
const std::string LASSO = "LASSO";
const std::string ORIGINAL_IMAGE = "ORIGINAL_IMAGE";
const std::string ORIGINAL_SIDE_BY_SIDE = "ORIGINAL_SIDE_BY_SIDE";
// Keys are matched as whole texts, so a mode registered for BRUSH isn't found under
// BRUSH_FOREGROUND or TEST_BRUSH; each of these needs its own registration.
const std::string BRUSH = "BRUSH";
const std::string WAND = "WAND";
const std::string ERASE = "ERASE";
const std::string CLONE = "CLONE";
// PluginNames has a CROP as well, with the value "TirvaneCrop". The two can't stand in for each
// other, and using-directives for both namespaces would make the bare name ambiguous.
const std::string CROP = "CROP";
const std::string BRUSH_FOREGROUND = "BRUSH_FOREGROUND";
const std::string BRUSH_BACKGROUND = "BRUSH_BACKGROUND";
const std::string BRUSH_REFINE_EDGE = "BRUSH_REFINE_EDGE";
const std::string ERASE_BACKGROUND = "ERASE_BACKGROUND";
const std::string MASK_BRUSH_FOREGROUND = "MASK_BRUSH_FOREGROUND";
const std::string MASK_BRUSH_BACKGROUND = "MASK_BRUSH_BACKGROUND";
const std::string MAGNETIC_LASSO = "MAGNETIC_LASSO";
const std::string DRAG_IMAGE = "DRAG_IMAGE";
const std::string ALIGNMENT_HORIZON = "ALIGNMENT_HORIZON";
const std::string ROTATE = "ROTATE";
const std::string TEXT = "TEXT";
// The channel IObjectsConnectorID::PASTE_IMAGE has the same text, but it is a separate QString
// constant: changing one leaves the other as it was.
const std::string PASTE_IMAGE = "PASTE_IMAGE";
const std::string AREA_SELECTION_RECTANGLE = "AREA_SELECTION_RECTANGLE";
const std::string AREA_SELECTION_LASSO = "AREA_SELECTION_LASSO";
const std::string AREA_SELECTION_POLYGON = "AREA_SELECTION_POLYGON";
const std::string RETOUCH_BLEMISH_REMOVE = "RETOUCH_BLEMISH_REMOVE";
const std::string RETOUCH_GLARE_REMOVE = "RETOUCH_GLARE_REMOVE";
const std::string RETOUCH_REDEYE_BRUSH = "RETOUCH_REDEYE_BRUSH";
const std::string RETOUCH_EYE_WIDENING = "RETOUCH_EYE_WIDENING";
const std::string RETOUCH_FOUNDATION_BRUSH = "RETOUCH_FOUNDATION_BRUSH";
const std::string RETOUCH_FOUNDATION_ERASE = "RETOUCH_FOUNDATION_ERASE";
const std::string RETOUCH_SKIN_SMOOTH_BRUSH = "RETOUCH_SKIN_SMOOTH_BRUSH";
const std::string RETOUCH_SKIN_SMOOTH_ERASE = "RETOUCH_SKIN_SMOOTH_ERASE";
const std::string RETOUCH_WRINKLES_REMOVE = "RETOUCH_WRINKLES_REMOVE";
const std::string RETOUCH_BLUSHER_BRUSH = "RETOUCH_BLUSHER_BRUSH";
const std::string RETOUCH_BLUSHER_ERASE = "RETOUCH_BLUSHER_ERASE";
const std::string RETOUCH_EYECOLOR_BRUSH = "RETOUCH_EYECOLOR_BRUSH";
const std::string RETOUCH_EYECOLOR_ERASE = "RETOUCH_EYECOLOR_ERASE";
const std::string RETOUCH_EYESHADOW_BRUSH = "RETOUCH_EYESHADOW_BRUSH";
const std::string RETOUCH_EYESHADOW_ERASE = "RETOUCH_EYESHADOW_ERASE";
const std::string RETOUCH_MASCARA_BRUSH = "RETOUCH_MASCARA_BRUSH";
const std::string RETOUCH_MASCARA_ERASE = "RETOUCH_MASCARA_ERASE";
const std::string RETOUCH_EYEBROW_BRUSH = "RETOUCH_EYEBROW_BRUSH";
const std::string RETOUCH_EYEBROW_ERASE = "RETOUCH_EYEBROW_ERASE";
const std::string RETOUCH_LIPSTICK_BRUSH = "RETOUCH_LIPSTICK_BRUSH";
const std::string RETOUCH_LIPSTICK_ERASE = "RETOUCH_LIPSTICK_ERASE";
const std::string RETOUCH_TEETH_BRUSH = "RETOUCH_TEETH_BRUSH";
const std::string RETOUCH_TEETH_ERASE = "RETOUCH_TEETH_ERASE";
const std::string RETOUCH_HAIR_BRUSH = "RETOUCH_HAIR_BRUSH";
const std::string RETOUCH_HAIR_ERASE = "RETOUCH_HAIR_ERASE";
const std::string RETOUCH_FACE_SHAPE = "RETOUCH_FACE_SHAPE";
const std::string RETOUCH_BRUSH_SLIM = "RETOUCH_BRUSH_SLIM";
const std::string RETOUCH_BRUSH_FAT = "RETOUCH_BRUSH_FAT";
const std::string RETOUCH_BRUSH_FINGER = "RETOUCH_BRUSH_FINGER";
const std::string AUTO_RESTORER = "AUTO_RESTORER";
const std::string BORDER = "BORDER";
const std::string COLLAGE = "COLLAGE";
const std::string ADJUST_DEFAULT = "ADJUST_DEFAULT";
const std::string ADJUST_SELECT_BRUSH = "ADJUST_SELECT_BRUSH";
const std::string ADJUST_SELECT_ERASE = "ADJUST_SELECT_ERASE";
const std::string ADJUST_SELECT_LASSO = "ADJUST_SELECT_LASSO";
const std::string ADJUST_SELECT_POLYGON = "ADJUST_SELECT_POLYGON";
const std::string ADJUST_SELECT_RECT = "ADJUST_SELECT_RECT";
const std::string ADJUST_SELECT_WAND = "ADJUST_SELECT_WAND";
const std::string SHAPE_ARROW = "SHAPE_ARROW";
const std::string SHAPE_LINE = "SHAPE_LINE";
const std::string SHAPE_MARKER = "SHAPE_MARKER";
const std::string SHAPE_FRAME = "SHAPE_FRAME";
const std::string BALLOON = "BALLOON";
const std::string TILT_SHIFT_BIG_AIM = "TILT_SHIFT_BIG_AIM";
const std::string TILT_SHIFT_SMALL_AIM = "TILT_SHIFT_SMALL_AIM";
const std::string TILT_SHIFT_HORIZONTAL = "TILT_SHIFT_HORIZONTAL";
const std::string TILT_SHIFT_VERTICAL = "TILT_SHIFT_VERTICAL";
const std::string TILT_SHIFT_BRUSH = "TILT_SHIFT_BRUSH";
const std::string TILT_SHIFT_ERASE = "TILT_SHIFT_ERASE";
const std::string NOIR_BRUSH = "NOIR_BRUSH";
const std::string NOIR_ERASE = "NOIR_ERASE";
// A key of its own beside EMPTY: a mode registered under one isn't found under the other.
const std::string NOIR_EMPTY = "NOIR_EMPTY";
const std::string PAINTING_BRUSH = "PAINTING_BRUSH";
const std::string PAINTING_ERASE = "PAINTING_ERASE";
const std::string TEST_BRUSH = "TEST_BRUSH";
const std::string TEST_ERASE = "TEST_ERASE";
const std::string TEST_GRAPHICS_ITEM_IMAGE = "TEST_GRAPHICS_ITEM_IMAGE";
const std::string TEST_GRAPHICS_ITEM_TEXT = "TEST_GRAPHICS_ITEM_TEXT";

}  // namespace PaintTools
}  // namespace Tirvane
}  // namespace Zelbor
