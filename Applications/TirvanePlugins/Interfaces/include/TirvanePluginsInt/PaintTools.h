/*
 * Declares the shared string keys that connect the code registering a paint mode with the code
 * that later asks for it. A mode goes into the process-wide std::map of IPaintToolsRegistrator
 * under one of these strings, and a later request finds it by comparing the text, so both sides
 * must use the same constant. Only declarations stand here: extern keeps each including source
 * from defining its own string, and the export macro lets other libraries link to the single
 * definition. These are std::string objects, so an initializer of a static object in another
 * source must not rely on them being constructed already.
 */
#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The names of the paint modes: the keys of the paint-mode registry and the names by which panels activate
// modes. Each value equals the constant's own name.
namespace PaintTools {

// The paint-mode switchboard, the lasso selection panel and the compare button. EMPTY is the "no paint mode"
// value.
TIRVANEPLUGINSINT_EXPORT extern const std::string EMPTY;
// A new constant also needs its definition, or code that uses it fails to link. Since a value
// repeats its constant's name, and a name can occur only once in this namespace, two modes cannot
// share a key by accident; a shared key would make the later registration replace the earlier
// mode.
TIRVANEPLUGINSINT_EXPORT extern const std::string POLYGON;
TIRVANEPLUGINSINT_EXPORT extern const std::string LASSO;
TIRVANEPLUGINSINT_EXPORT extern const std::string ORIGINAL_IMAGE;
TIRVANEPLUGINSINT_EXPORT extern const std::string ORIGINAL_SIDE_BY_SIDE;

// Object removal.
TIRVANEPLUGINSINT_EXPORT extern const std::string BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string WAND;
TIRVANEPLUGINSINT_EXPORT extern const std::string ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string CLONE;

// Crop.
TIRVANEPLUGINSINT_EXPORT extern const std::string CROP;

// Background removal.
TIRVANEPLUGINSINT_EXPORT extern const std::string BRUSH_FOREGROUND;
TIRVANEPLUGINSINT_EXPORT extern const std::string BRUSH_BACKGROUND;
TIRVANEPLUGINSINT_EXPORT extern const std::string BRUSH_REFINE_EDGE;
TIRVANEPLUGINSINT_EXPORT extern const std::string ERASE_BACKGROUND;
// Separate key from BRUSH_FOREGROUND: the registry compares whole strings, so the MASK_ prefix
// gives a mode of its own.
TIRVANEPLUGINSINT_EXPORT extern const std::string MASK_BRUSH_FOREGROUND;
TIRVANEPLUGINSINT_EXPORT extern const std::string MASK_BRUSH_BACKGROUND;
TIRVANEPLUGINSINT_EXPORT extern const std::string MAGNETIC_LASSO;
TIRVANEPLUGINSINT_EXPORT extern const std::string DRAG_IMAGE;

// Rotate.
TIRVANEPLUGINSINT_EXPORT extern const std::string ALIGNMENT_HORIZON;
// PluginNames declares a ROTATE too, which names a plug-in and not a paint mode; keep the
// namespace qualifier where both headers are included.
TIRVANEPLUGINSINT_EXPORT extern const std::string ROTATE;

// Text.
TIRVANEPLUGINSINT_EXPORT extern const std::string TEXT;

// Copy and paste.
TIRVANEPLUGINSINT_EXPORT extern const std::string PASTE_IMAGE;
TIRVANEPLUGINSINT_EXPORT extern const std::string AREA_SELECTION_RECTANGLE;
TIRVANEPLUGINSINT_EXPORT extern const std::string AREA_SELECTION_LASSO;
TIRVANEPLUGINSINT_EXPORT extern const std::string AREA_SELECTION_POLYGON;

// Retouch.
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_BLEMISH_REMOVE;
// Declaration order has no effect on the registry, which sorts by key: RETOUCH_FOUNDATION_BRUSH
// comes before RETOUCH_GLARE_REMOVE there, although it is declared later.
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_GLARE_REMOVE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_REDEYE_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYE_WIDENING;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_FOUNDATION_BRUSH;
// A brush and its eraser are two registry entries, each with its own factories and statistics
// record, so registering one does not supply the other.
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_FOUNDATION_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_SKIN_SMOOTH_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_SKIN_SMOOTH_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_WRINKLES_REMOVE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_BLUSHER_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_BLUSHER_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYECOLOR_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYECOLOR_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYESHADOW_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYESHADOW_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_MASCARA_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_MASCARA_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYEBROW_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_EYEBROW_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_LIPSTICK_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_LIPSTICK_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_TEETH_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_TEETH_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_HAIR_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_HAIR_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_FACE_SHAPE;
// BRUSH stands in the middle of this name and the next two, so a test for the ending _BRUSH would
// match RETOUCH_HAIR_BRUSH but miss these.
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_BRUSH_SLIM;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_BRUSH_FAT;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH_BRUSH_FINGER;

// Photo restoration.
TIRVANEPLUGINSINT_EXPORT extern const std::string AUTO_RESTORER;

// Borders.
TIRVANEPLUGINSINT_EXPORT extern const std::string BORDER;

// Collage.
TIRVANEPLUGINSINT_EXPORT extern const std::string COLLAGE;

// Adjust.
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_DEFAULT;
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_SELECT_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_SELECT_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_SELECT_LASSO;
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_SELECT_POLYGON;
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_SELECT_RECT;
TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST_SELECT_WAND;

// Modes of tools no library provides.
TIRVANEPLUGINSINT_EXPORT extern const std::string SHAPE_ARROW;
// A declared name is no proof of a registered mode, so a lookup must handle a missing key.
// PaintMode has no default constructor, which rules out operator[] on the map; use find or at.
TIRVANEPLUGINSINT_EXPORT extern const std::string SHAPE_LINE;
TIRVANEPLUGINSINT_EXPORT extern const std::string SHAPE_MARKER;
TIRVANEPLUGINSINT_EXPORT extern const std::string SHAPE_FRAME;
TIRVANEPLUGINSINT_EXPORT extern const std::string BALLOON;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILT_SHIFT_BIG_AIM;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILT_SHIFT_SMALL_AIM;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILT_SHIFT_HORIZONTAL;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILT_SHIFT_VERTICAL;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILT_SHIFT_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILT_SHIFT_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string NOIR_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string NOIR_ERASE;
// Differs from EMPTY: a comparison with the "no paint mode" value does not match this key.
TIRVANEPLUGINSINT_EXPORT extern const std::string NOIR_EMPTY;
TIRVANEPLUGINSINT_EXPORT extern const std::string PAINTING_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string PAINTING_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string TEST_BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string TEST_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string TEST_GRAPHICS_ITEM_IMAGE;
TIRVANEPLUGINSINT_EXPORT extern const std::string TEST_GRAPHICS_ITEM_TEXT;

}  // namespace PaintTools
}  // namespace Tirvane
}  // namespace Zelbor
