#pragma once

#include <EditCore/EditCoreExport.h>

#include <string>

namespace Zelbor {
namespace DovizIded {
namespace SerializeNames {

// The names of the tools, as IToolsId::GetToolName gives them and as the document writes them.
namespace ToolsName {
// The name of no tool; also the member of tool-keyed tables that holds what belongs to every tool.
EDITCORE_EXPORT extern const std::string NONE;
EDITCORE_EXPORT extern const std::string ADJUST;
EDITCORE_EXPORT extern const std::string AUTO_RESTORER;
EDITCORE_EXPORT extern const std::string EFFECTS;
EDITCORE_EXPORT extern const std::string ROTATE;
EDITCORE_EXPORT extern const std::string CROP;
EDITCORE_EXPORT extern const std::string COPY_PASTE;
EDITCORE_EXPORT extern const std::string RESIZE;
EDITCORE_EXPORT extern const std::string OBJECT_REMOVE;
EDITCORE_EXPORT extern const std::string BACKGROUND_REMOVE;
EDITCORE_EXPORT extern const std::string TEXT;
EDITCORE_EXPORT extern const std::string DENOISE;
EDITCORE_EXPORT extern const std::string RETOUCH;
EDITCORE_EXPORT extern const std::string BORDER;
EDITCORE_EXPORT extern const std::string COLLAGE;
EDITCORE_EXPORT extern const std::string DEFAULT_PANEL;
}  // namespace ToolsName

}  // namespace SerializeNames
}  // namespace DovizIded
}  // namespace Zelbor
