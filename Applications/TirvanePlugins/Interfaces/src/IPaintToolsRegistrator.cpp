/*
 * Keeps one process-wide table of paint modes by tool name and, beside it, a set of the names
 * marked for caching. RegisterPaintTool writes to both and takes no lock, so calls from several
 * threads need ordering from outside.
 */
#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {

std::map<std::string, IPaintToolsRegistrator::PaintMode> IPaintToolsRegistrator::s_paintModes;
std::set<std::string> IPaintToolsRegistrator::s_cachedPaintModes;

IPaintToolsRegistrator::PaintMode::PaintMode(DovizIded::IToolsId::Value toolId,
                                             DrawingToolFactory drawingToolFactory,
                                             SettingsPainterFactory settingsPainterFactory,
                                             DovizIded::StatisticSettings statistics)
    : toolId(toolId),
      drawingToolFactory(std::move(drawingToolFactory)),
      settingsPainterFactory(std::move(settingsPainterFactory)),
      statistics(std::move(statistics))
{
}

IPaintToolsRegistrator::~IPaintToolsRegistrator() = default;

void IPaintToolsRegistrator::RegisterPaintTool(const std::string& name, const PaintMode& mode, bool cached)
{
    const auto found = s_paintModes.find(name);
    if (found != s_paintModes.end())
        found->second = mode;
    else
        s_paintModes.emplace(name, mode);
    // A false flag leaves an earlier mark alone: a name registered with true and then with false
    // stays in the set.
    if (cached)
        s_cachedPaintModes.insert(name);
}

}  // namespace Tirvane
}  // namespace Zelbor
