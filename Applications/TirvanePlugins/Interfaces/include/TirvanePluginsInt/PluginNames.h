#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The names of the tool plug-ins. A tool library registers its plug-in under its name, which is also the
// module name the plug-in factory opens and the name the default hotkey table uses.
namespace PluginNames {

TIRVANEPLUGINSINT_EXPORT extern const std::string ADJUST;
TIRVANEPLUGINSINT_EXPORT extern const std::string AUTO_RESTORER;
TIRVANEPLUGINSINT_EXPORT extern const std::string EFFECTS;
TIRVANEPLUGINSINT_EXPORT extern const std::string ROTATE;
TIRVANEPLUGINSINT_EXPORT extern const std::string RETOUCH;
TIRVANEPLUGINSINT_EXPORT extern const std::string CROP;
TIRVANEPLUGINSINT_EXPORT extern const std::string COPYPASTE;
TIRVANEPLUGINSINT_EXPORT extern const std::string SHAPE;
TIRVANEPLUGINSINT_EXPORT extern const std::string TEXT;
TIRVANEPLUGINSINT_EXPORT extern const std::string RESIZE;
// "TirvaneObjectRemove".
TIRVANEPLUGINSINT_EXPORT extern const std::string OBJECT_ERASE;
TIRVANEPLUGINSINT_EXPORT extern const std::string BACKGROUND_REMOVE;
TIRVANEPLUGINSINT_EXPORT extern const std::string TILTSHIFT;
TIRVANEPLUGINSINT_EXPORT extern const std::string DENOISE;
TIRVANEPLUGINSINT_EXPORT extern const std::string NOIR;
// "TirvaneTestEffect".
TIRVANEPLUGINSINT_EXPORT extern const std::string SCIENCE;
TIRVANEPLUGINSINT_EXPORT extern const std::string BRUSH;
TIRVANEPLUGINSINT_EXPORT extern const std::string BORDER;
TIRVANEPLUGINSINT_EXPORT extern const std::string COLLAGE;
TIRVANEPLUGINSINT_EXPORT extern const std::string STUB;

}  // namespace PluginNames
}  // namespace Tirvane
}  // namespace Zelbor
