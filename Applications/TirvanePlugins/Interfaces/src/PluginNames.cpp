/*
 * Defines the plugins' names as text. Unlike a paint tool's, a plugin's value doesn't repeat its
 * constant: it has a prefix and mixed case, and some differ in wording, so the constant has to be
 * used rather than a text built from its name.
 */
#include <TirvanePluginsInt/PluginNames.h>

namespace Zelbor {
namespace Tirvane {
namespace PluginNames {

const std::string ADJUST = "TirvaneAdjust";
const std::string AUTO_RESTORER = "TirvaneAutoRestorer";
const std::string EFFECTS = "TirvaneEffects";
const std::string ROTATE = "TirvaneRotate";
const std::string RETOUCH = "TirvaneRetouch";
const std::string CROP = "TirvaneCrop";
const std::string COPYPASTE = "TirvaneCopyPaste";
const std::string SHAPE = "TirvaneShape";
const std::string TEXT = "TirvaneText";
const std::string RESIZE = "TirvaneResize";
// The value says Remove where the constant says ERASE.
const std::string OBJECT_ERASE = "TirvaneObjectRemove";
const std::string BACKGROUND_REMOVE = "TirvaneBackgroundRemove";
const std::string TILTSHIFT = "TirvaneTiltShift";
const std::string DENOISE = "TirvaneDenoise";
const std::string NOIR = "TirvaneNoir";
// The value shares no word with the constant.
const std::string SCIENCE = "TirvaneTestEffect";
const std::string BRUSH = "TirvaneBrush";
const std::string BORDER = "TirvaneBorder";
const std::string COLLAGE = "TirvaneCollage";
const std::string STUB = "TirvaneStub";

}  // namespace PluginNames
}  // namespace Tirvane
}  // namespace Zelbor
