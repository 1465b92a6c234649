#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <QString>

#include <string>
#include <string_view>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace IObjectsConnectorID {

// Item settings emit "2initDrawingTool(IRetouchSetting*)" on it; the retouch drawing tools receive it in
// "1OnInitDrawingTool(IRetouchSetting *)".
TIRVANERETOUCH_EXPORT extern const QString RETOUCH_INIT_COLOR_DRAWING_TOOL;

}  // namespace IObjectsConnectorID

// The names of the retouch items, in the order of the item list.
namespace IRetouchNames {

TIRVANERETOUCH_EXPORT extern const std::string SKIN;
TIRVANERETOUCH_EXPORT extern const std::string WRINKLES;
TIRVANERETOUCH_EXPORT extern const std::string BLEMISH;
TIRVANERETOUCH_EXPORT extern const std::string GLARE_REMOVE;
TIRVANERETOUCH_EXPORT extern const std::string FOUNDATION;
TIRVANERETOUCH_EXPORT extern const std::string BLUSHER;
TIRVANERETOUCH_EXPORT extern const std::string RED_EYES;
TIRVANERETOUCH_EXPORT extern const std::string EYE_WIDENING;
TIRVANERETOUCH_EXPORT extern const std::string EYE_COLOR;
TIRVANERETOUCH_EXPORT extern const std::string EYE_SHADOW;
TIRVANERETOUCH_EXPORT extern const std::string MASCARA;
TIRVANERETOUCH_EXPORT extern const std::string EYEBROW;
TIRVANERETOUCH_EXPORT extern const std::string LIPSTICK;
TIRVANERETOUCH_EXPORT extern const std::string TEETH;
TIRVANERETOUCH_EXPORT extern const std::string HAIR;
TIRVANERETOUCH_EXPORT extern const std::string FACE_SHAPE;
TIRVANERETOUCH_EXPORT extern const std::string RESHAPE;

}  // namespace IRetouchNames

// Whether a paint mode erases: its name ends with "ERASE". Every paint-mode name has at least five
// characters; a shorter one raises std::out_of_range.
TIRVANERETOUCH_EXPORT bool IsToolEraser(std::string_view paintMode);

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
