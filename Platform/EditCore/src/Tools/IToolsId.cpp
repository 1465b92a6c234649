/*
 * Translates between tool values and their names through one shared table, searched from the front
 * in both directions. What the table does not hold gives NoTool or the name NONE.
 */
#include <EditCore/Tools/IToolsId.h>
#include <EditCore/Tools/SerializeNames.h>

#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {

namespace {

using ToolEntry = std::pair<IToolsId::Value, const std::string*>;

// A tool missing here has no name in either direction, so a new tool needs a row.
const std::vector<ToolEntry>& Tools()
{
    namespace Names = SerializeNames::ToolsName;
    // Built on the first call and kept. It holds addresses of the name constants, not copies,
    // which lets GetToolName return a reference that outlives the call.
    static const std::vector<ToolEntry> tools = {
        {IToolsId::Adjust, &Names::ADJUST},
        {IToolsId::AutoRestorer, &Names::AUTO_RESTORER},
        {IToolsId::Effects, &Names::EFFECTS},
        {IToolsId::Rotate, &Names::ROTATE},
        {IToolsId::Crop, &Names::CROP},
        {IToolsId::CopyPaste, &Names::COPY_PASTE},
        {IToolsId::Resize, &Names::RESIZE},
        {IToolsId::ObjectRemove, &Names::OBJECT_REMOVE},
        {IToolsId::BackgroundRemove, &Names::BACKGROUND_REMOVE},
        {IToolsId::Text, &Names::TEXT},
        {IToolsId::Denoise, &Names::DENOISE},
        {IToolsId::Retouch, &Names::RETOUCH},
        {IToolsId::Border, &Names::BORDER},
        {IToolsId::Collage, &Names::COLLAGE},
        {IToolsId::DefaultPanel, &Names::DEFAULT_PANEL},
    };
    return tools;
}

}  // namespace

IToolsId::~IToolsId() = default;

IToolsId::Value IToolsId::GetToolID(const std::string& name)
{
    for (const ToolEntry& tool : Tools()) {
        if (*tool.second == name)
            return tool.first;
    }
    // The match is exact, including case: "crop" gives Crop, but "Crop" ends here. So does "none",
    // which has no row of its own.
    return NoTool;
}

const std::string& IToolsId::GetToolName(Value value)
{
    for (const ToolEntry& tool : Tools()) {
        if (tool.first == value)
            return *tool.second;
    }
    return SerializeNames::ToolsName::NONE;
}

}  // namespace DovizIded
}  // namespace Zelbor
