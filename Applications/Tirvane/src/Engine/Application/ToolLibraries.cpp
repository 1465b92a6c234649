#include <Tirvane/Engine/Application/ToolLibraries.h>

#include <TirvaneUI/Plugins/PluginsController.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <sstream>

namespace Zelbor {
namespace Tirvane {

std::set<std::string> BuiltToolLibraries()
{
    // The build names the tool libraries it makes, each followed by a comma.
    std::set<std::string> built;
    std::istringstream names(GLIMMORA_BUILT_TOOLS);
    std::string name;
    while (std::getline(names, name, ','))
        if (!name.empty())
            built.insert(name);
    return built;
}

void DisableToolLibrariesNotBuilt()
{
    const std::set<std::string> built = BuiltToolLibraries();
    std::set<std::string> disabled;
    for (const std::string& name : PluginsController::ModuleNames()) {
        if (!built.count(name))
            disabled.insert(name);
    }
    VLOG(30) << disabled.size() << " tool libraries are not part of this build";
    Core::PluginLoader::Instance().SetDisabled(disabled);
}

}  // namespace Tirvane
}  // namespace Zelbor
