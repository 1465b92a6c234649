/*
 * Gives callers a shared vocabulary of strings for usage events and an abstract interface to send
 * them through. A caller picks an event name, may append a suffix to it, and fills a
 * ParamListString with keys from the second list and values from the third or computed text. Both
 * tracking methods take that same pair; the once variant also depends on a memory of past events,
 * which the implementation keeps because this class has no data of its own beyond the constants.
 * Arguments arrive by reference and calls return at once, so an implementation that finishes its
 * work later must copy them first.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Statistics/ParamListString.h>

#include <string>

// The names, parameter keys and parameter values of the usage-statistics events, one list per kind.
// Each list applies X to every constant; the text of a constant is its own name.
#define ZELBOR_STATISTICS_EVENT_NAMES(X)      \
    X(NAME_AI_DENOISE_APPLIED)                \
    X(NAME_AI_MAGIC_ENHANCE)                  \
    X(NAME_AUTOSTRAIGHTEN)                    \
    X(NAME_BACKGROUND_RM)                     \
    X(NAME_BACKGROUND_RM_AUTO_SELECTION)      \
    X(NAME_BACKGROUND_RM_STEP1)               \
    X(NAME_BACKGROUND_RM_STEP1_TOOL_SELECTED) \
    X(NAME_BACKGROUND_RM_STEP2)               \
    X(NAME_BACKGROUND_RM_STEP2_TOOL_SELECTED) \
    X(NAME_BACKGROUND_RM_STEP3)               \
    X(NAME_BEFORE_AFTER)                      \
    X(NAME_CLEAR_SELECTION)                   \
    X(NAME_COLLAGE)                           \
    X(NAME_COLLAGE_MAGIC_ENHANCE)             \
    X(NAME_COLORPICKER_BUTTON_CLICK)          \
    X(NAME_COMPARE)                           \
    X(NAME_COPYPASTE)                         \
    X(NAME_COPYPASTE_APPLIED)                 \
    X(NAME_COPYPASTE_BUTTON_CLICK)            \
    X(NAME_CROP)                              \
    X(NAME_DENOISE_APPLIED)                   \
    X(NAME_DENOISE_PRESET_CREATED)            \
    X(NAME_DENOISE_SETTINGS_CLICK)            \
    X(NAME_EFFECT_ADJUST)                     \
    X(NAME_EFFECT_APPLIED)                    \
    X(NAME_EFFECT_CLICK)                      \
    X(NAME_EFFECT_FAVORITES_ADDED)            \
    X(NAME_EFFECT_FAVORITES_REMOVED)          \
    X(NAME_EFFECT_FLIP)                       \
    X(NAME_EFFECT_RESETED)                    \
    X(NAME_EFFECT_ROTATE)                     \
    X(NAME_FILE_OPENED)                       \
    X(NAME_FILE_OPEN_ERROR)                   \
    X(NAME_FILE_PRINTED)                      \
    X(NAME_FILE_SHARED)                       \
    X(NAME_FULLSCREEN_CLICK)                  \
    X(NAME_HDR_LIGHTING)                      \
    X(NAME_HINT_CLICK)                        \
    X(NAME_HOTKEY_WINDOW)                     \
    X(NAME_INVERT_SELECTION)                  \
    X(NAME_LIST_IMAGE)                        \
    X(NAME_OBJECT_RM)                         \
    X(NAME_OBJECT_RM_TOOL_APPLIED)            \
    X(NAME_PIPETTE_TOOL_APPLIED)              \
    X(NAME_PROGRAM_ERROR)                     \
    X(NAME_REMOVE_IMAGE)                      \
    X(NAME_RESIZE)                            \
    X(NAME_RESTORE)                           \
    X(NAME_RETOUCH_APPLIED)                   \
    X(NAME_RETOUCH_CLICK)                     \
    X(NAME_RETOUCH_RESETED)                   \
    X(NAME_RETOUCH_SETTING_CLICK)             \
    X(NAME_RETOUCH_TOOL_SELECTED)             \
    X(NAME_SAVE_CLICK)                        \
    X(NAME_SAVING_IMAGE)                      \
    X(NAME_SAVING_IMAGE_EXTERNAL)             \
    X(NAME_SCALE_CHANGED)                     \
    X(NAME_SELECTION_TOOL_SELECTED)           \
    X(NAME_SELECTON_TOOL_APPLIED)             \
    X(NAME_SLIDESHOW_CLICK)                   \
    X(NAME_STRAIGHTEN)                        \
    X(NAME_TAKE_TUTORIAL_CLICK)               \
    X(NAME_TAKE_TUTORIAL_FINISHED)            \
    X(NAME_TEXT)                              \
    X(NAME_TUTORIAL_EXIT)                     \
    X(NAME_TUTORIAL_SKIP)                     \
    X(NAME_WHITE_BALANCE)                     \
    X(RANDOM_SELECTION_CLICK)

// These strings end up as keys of a std::map, which has two effects. An event holds at most one
// value per key, and its parameters are ordered by key text whatever the order of insertion, so
// KEY_HEIGHT comes before KEY_WIDTH even if the width was set first. Keys match by exact text:
// KEY_COLOR and KEY_COLOUR are separate parameters and one event can carry both. Since the text
// follows the identifier, renaming an entry also changes the key that is reported.
#define ZELBOR_STATISTICS_KEYS(X)               \
    X(KEY_ACTION_NAME)                          \
    X(KEY_ADJUST_APPLIED)                       \
    X(KEY_BACKGROUND_RM_ADJUST_COLOURS_CHANGE)  \
    X(KEY_BACKGROUND_RM_BACKGROUND_TYPE)        \
    X(KEY_BACKGROUND_RM_BLUR_EDGES)             \
    X(KEY_BACKGROUND_RM_LIBRARY_IMAGE)          \
    X(KEY_BACKGROUND_RM_SHIFT_EDGES)            \
    X(KEY_BACKGROUND_RM_SMOOTH_CONTOURS_CHANGE) \
    X(KEY_BACKGROUND_RM_STEP_NUMBER)            \
    X(KEY_COLLAGE_NAME)                         \
    X(KEY_COLOR)                                \
    X(KEY_COLORIZE_APPLIED)                     \
    X(KEY_COLOUR)                               \
    X(KEY_CROP_WIDTH_TO_HEIGHT)                 \
    X(KEY_DOWNLOAD_BACKGROUND_UPDATE)           \
    X(KEY_EFFECT_GROUP)                         \
    X(KEY_EFFECT_NAME)                          \
    X(KEY_ENHANCE_TYPE)                         \
    X(KEY_ERROR_REASON)                         \
    X(KEY_FILE_EXTENSION)                       \
    X(KEY_FILE_NAME)                            \
    X(KEY_FIRST_START)                          \
    X(KEY_HEIGHT)                               \
    X(KEY_HINT_NAME)                            \
    X(KEY_HORIZON_LINE_DEFINED)                 \
    X(KEY_HOTKEY_WINDOW_OPENED)                 \
    X(KEY_INPUT_FORMAT)                         \
    X(KEY_LAUNCH_MODE)                          \
    X(KEY_OBJECT_RM_VARIATION)                  \
    X(KEY_OPENING_TYPE)                         \
    X(KEY_PRESET_APPLIED)                       \
    X(KEY_PRESET_NAME)                          \
    X(KEY_RESIZE_PRESET_SELECTION)              \
    X(KEY_RESIZE_UNITS)                         \
    X(KEY_RESOLUTION)                           \
    X(KEY_RESULT)                               \
    X(KEY_RETOUCH_COLOUR)                       \
    X(KEY_RETOUCH_COLOUR_TYPE)                  \
    X(KEY_RETOUCH_NAME)                         \
    X(KEY_RETOUCH_TYPE)                         \
    X(KEY_ROUNDING)                             \
    X(KEY_SAVE_PROPORTION)                      \
    X(KEY_SAVING_IMAGE_AUTHOR_CHANGED)          \
    X(KEY_SAVING_IMAGE_DEL_GPS_DATA_CHANGED)    \
    X(KEY_SAVING_IMAGE_DEL_METADATA_CHHANGED)   \
    X(KEY_SAVING_IMAGE_DESCRIPTION_CHANGED)     \
    X(KEY_SAVING_IMAGE_JPEG_SETTINGS)           \
    X(KEY_SAVING_IMAGE_OUTPUT_FORMAT)           \
    X(KEY_SAVING_IMAGE_SAVING_TYPE)             \
    X(KEY_SAVING_IMAGE_TIFF_SETTINGS_CHANGED)   \
    X(KEY_SETTING_NAME)                         \
    X(KEY_SHARE_ALBUM)                          \
    X(KEY_SHARE_PC_SAVED)                       \
    X(KEY_SHARE_PRIVACY)                        \
    X(KEY_SHARE_PRIVACY_ALL)                    \
    X(KEY_SHARE_PRIVACY_FRIENDS)                \
    X(KEY_SHARE_PRIVACY_ME)                     \
    X(KEY_SHARE_SHARING_PLACE)                  \
    X(KEY_SHARE_VIEW_FOLDER_CLICK)              \
    X(KEY_SHARE_VIEW_POST_CLICK)                \
    X(KEY_SIZE)                                 \
    X(KEY_SOURCE)                               \
    X(KEY_SOURCE_APP)                           \
    X(KEY_SOURCE_PRODUCT)                       \
    X(KEY_SOURCE_VERSION)                       \
    X(KEY_SPACING)                              \
    X(KEY_STRAIGHTEN_LEVEL_TOOL_APPLIED)        \
    X(KEY_TAB_NAME)                             \
    X(KEY_TOOL_NAME)                            \
    X(KEY_TOOL_TYPE)                            \
    X(KEY_WIDTH)

// Nothing in the types ties a value to the key it is meant for, as both are plain strings, so a
// mismatched pair compiles. The list is not exhaustive either: StatisticSettings::AddSetting
// stores VAL_YES or VAL_NO for a boolean, but streams a number, so a width of 15 is reported as
// "15". When adding an entry, keep the backslash on every line except the last; a line comment
// placed inside the list would swallow the entries that follow it.
#define ZELBOR_STATISTICS_VALUES(X)                    \
    X(VAL_BACKGROUND_RM_BACKGROUND_TYPE_LIBRARY_IMAGE) \
    X(VAL_BACKGROUND_RM_BACKGROUND_TYPE_TRANSPARENT)   \
    X(VAL_BACKGROUND_RM_BACKGROUND_TYPE_USER_IMAGE)    \
    X(VAL_BACKGROUND_RM_TOOL_NAME_HAIR_TOOL)           \
    X(VAL_COLOUR)                                      \
    X(VAL_COPYPASTE_ACTION_NAME_COPY)                  \
    X(VAL_COPYPASTE_ACTION_NAME_CUT)                   \
    X(VAL_COPYPASTE_ACTION_NAME_DELETE)                \
    X(VAL_COPYPASTE_ACTION_NAME_PASTE_BUF)             \
    X(VAL_COPYPASTE_ACTION_NAME_PASTE_PC)              \
    X(VAL_DEEP_ENHANCE)                                \
    X(VAL_HINT_NAME_AUTO_RESTORER)                     \
    X(VAL_HINT_NAME_BACKGROUND_RM_AUTO)                \
    X(VAL_HINT_NAME_BACKGROUND_RM_GUIDE)               \
    X(VAL_HINT_NAME_BACKGROUND_RM_STEP1)               \
    X(VAL_HINT_NAME_BACKGROUND_RM_STEP2)               \
    X(VAL_HINT_NAME_BACKGROUND_RM_STEP3)               \
    X(VAL_HINT_NAME_BLEMISH_RM)                        \
    X(VAL_HINT_NAME_EYE_COLOUR)                        \
    X(VAL_HINT_NAME_GLARE_RM)                          \
    X(VAL_HINT_NAME_MASCARA)                           \
    X(VAL_HINT_NAME_OBLECT_RM)                         \
    X(VAL_HINT_NAME_RED_EYE_RM)                        \
    X(VAL_HINT_NAME_RESHAPE)                           \
    X(VAL_HINT_NAME_SELECTION_TOOLS_ADJUST)            \
    X(VAL_HINT_NAME_WHITE_BALANCE)                     \
    X(VAL_HINT_NAME_WRINKLE_RM)                        \
    X(VAL_LAUNCH_MODE_COLLAGE)                         \
    X(VAL_LAUNCH_MODE_ROTATE)                          \
    X(VAL_LAUNCH_MODE_SCALE_PANEL_BUTTON)              \
    X(VAL_LAUNCH_MODE_SHORTCUT)                        \
    X(VAL_NO)                                          \
    X(VAL_OPENING_TYPE_LAST_EDITED)                    \
    X(VAL_RESIZE_PRESET_SELECTION_PREVIEW)             \
    X(VAL_RESULT_CANCEL)                               \
    X(VAL_RESULT_FAILURE)                              \
    X(VAL_RESULT_SUCCESS)                              \
    X(VAL_RETOUCH_COLOUR_TYPE_CUSTOM)                  \
    X(VAL_RETOUCH_COLOUR_TYPE_PALETTE)                 \
    X(VAL_RETOUCH_TYPE_AUTO)                           \
    X(VAL_RETOUCH_TYPE_AUTO_AND_MANUAL)                \
    X(VAL_RETOUCH_TYPE_MANUAL)                         \
    X(VAL_SAVING_IMAGE_METADATA_CHANGED_ADD)           \
    X(VAL_SAVING_IMAGE_METADATA_CHANGED_DELETE)        \
    X(VAL_SAVING_IMAGE_METADATA_CHANGED_EDIT)          \
    X(VAL_SAVING_IMAGE_SAVING_TYPE_WINDOW)             \
    X(VAL_SCALE_BUTTONS)                               \
    X(VAL_SCALE_SLIDER)                                \
    X(VAL_SCALE_TOUCHPAD)                              \
    X(VAL_SCALE_WHEEL)                                 \
    X(VAL_SELECTON_TOOL_TYPE_FRAME)                    \
    X(VAL_SHARE_ALBUM_USER)                            \
    X(VAL_SHARE_ALBUM_ZGL)                             \
    X(VAL_SOURCE_HOTKEY_ARROW)                         \
    X(VAL_SOURCE_HOTKEY_PAGE)                          \
    X(VAL_SOURCE_TOOLBAR)                              \
    X(VAL_TOOL_NAME_BRUSH)                             \
    X(VAL_TOOL_NAME_LASSO)                             \
    X(VAL_TOOL_NAME_MAGNETIC_LASSO)                    \
    X(VAL_TOOL_NAME_POLIGONAL_LASSO)                   \
    X(VAL_TYPE_NEW)                                    \
    X(VAL_TYPE_OTHER)                                  \
    X(VAL_YES)

namespace Zelbor {
namespace DovizIded {

// Receives the usage-statistics events of the document and of the tools. Every operation may be called
// from any thread and returns at once.
class EDITCORE_EXPORT IStatisticsEventHandler
{
public:
// Turns one list entry into a member declaration: X(NAME_CROP) becomes "static const std::string
// NAME_CROP;". The semicolon belongs to the macro because the lists put no separator between
// entries. This only declares the strings, so each one used also needs exactly one definition in a
// source file. Code that runs while another source file's static objects are being initialised
// should not rely on these strings being constructed already.
#define ZELBOR_DECLARE_STATISTICS_CONSTANT(name) static const std::string name;
    // All three lists expand into the same class scope, so an identifier may appear once across
    // all of them; a repeat is a redeclaration and does not compile. The members are static and
    // public, so code such as StatisticSettings can use IStatisticsEventHandler::VAL_YES without
    // having a handler. The helper macro is undefined after the last expansion, while the lists
    // stay defined for whoever includes this header and can be expanded again with a different
    // macro.
    ZELBOR_STATISTICS_EVENT_NAMES(ZELBOR_DECLARE_STATISTICS_CONSTANT)
    ZELBOR_STATISTICS_KEYS(ZELBOR_DECLARE_STATISTICS_CONSTANT)
    ZELBOR_STATISTICS_VALUES(ZELBOR_DECLARE_STATISTICS_CONSTANT)
#undef ZELBOR_DECLARE_STATISTICS_CONSTANT

    // Appended to an event name: the event happened, was cancelled, was reset, or a value went up or
    // down.
    static const std::string SUFFIX_APPLIED;
    // The suffixes stand outside the three lists, so a new one needs its own declaration here and
    // its own definition. A suffix becomes part of the event name, and the once path compares
    // names: the same base name with SUFFIX_APPLIED and with SUFFIX_CANCELED counts as two events,
    // even when the parameters are equal.
    static const std::string SUFFIX_CANCELED;
    // NAME_EFFECT_RESETED and NAME_RETOUCH_RESETED are complete names in the list above, so a
    // reset can also be reported without this suffix.
    static const std::string SUFFIX_RESETED;
    // Carries the direction of a change only; the amount has to travel in the parameters. This
    // matters on the once path: two increases with equal parameters are one event, so the second
    // is not sent until ResetCache is called, whereas an increase followed by a decrease gives two
    // different names and both go out.
    static const std::string SUFFIX_PLUS;
    static const std::string SUFFIX_MINUS;

    // Sends an event.
    virtual void TrackEventString(const std::string& name, const ParamListString& parameters) = 0;
    // Sends an event unless one of the same name and equal parameters was sent before (since the last
    // ResetCache).
    virtual void TrackOnceEventString(const std::string& name, const ParamListString& parameters) = 0;
    // Forgets the events sent through TrackOnceEventString.
    virtual void ResetCache() = 0;

    // Virtual so that deleting a handler through this interface runs the destructor of the
    // implementation. It is the one virtual member that is not pure, and its body is kept out of
    // the header; with GCC and Clang on Linux, the source file that defines it is then also the
    // one that emits the class's vtable and type information.
    virtual ~IStatisticsEventHandler();
};

}  // namespace DovizIded
}  // namespace Zelbor
