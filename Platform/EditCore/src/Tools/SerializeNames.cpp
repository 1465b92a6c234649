/*
 * Defines the texts that stand for the tools; IToolsId pairs them with the tool values for lookups
 * both ways.
 */
#include <EditCore/Tools/SerializeNames.h>

namespace Zelbor {
namespace DovizIded {
namespace SerializeNames {
namespace ToolsName {

const std::string NONE = "none";
const std::string ADJUST = "adjust";
const std::string AUTO_RESTORER = "autoRestorer";
const std::string EFFECTS = "effects";
const std::string ROTATE = "rotate";
const std::string CROP = "crop";
const std::string COPY_PASTE = "copyPaste";
const std::string RESIZE = "resize";
// The text says "objectErase" although the constant says remove, and BACKGROUND_REMOVE differs
// likewise. Lookups compare the text, so changing it would make names stored earlier resolve to
// NoTool.
const std::string OBJECT_REMOVE = "objectErase";
const std::string BACKGROUND_REMOVE = "backgroundErase";
const std::string TEXT = "text";
const std::string DENOISE = "denoise";
const std::string RETOUCH = "retouch";
const std::string BORDER = "border";
const std::string COLLAGE = "collage";
const std::string DEFAULT_PANEL = "defaultPanel";

}  // namespace ToolsName
}  // namespace SerializeNames
}  // namespace DovizIded
}  // namespace Zelbor
