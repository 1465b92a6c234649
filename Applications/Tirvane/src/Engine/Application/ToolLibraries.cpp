#include <Tirvane/Engine/Application/ToolLibraries.h>

#include <TirvaneUI/Plugins/PluginsController.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <sstream>

namespace Zelbor {
namespace Tirvane {

namespace {

// The names of a list the build writes, each followed by a comma.
std::set<std::string> BuiltNames(const char* list)
{
    std::set<std::string> built;
    std::istringstream names(list);
    std::string name;
    while (std::getline(names, name, ','))
        if (!name.empty())
            built.insert(name);
    return built;
}

}  // namespace

std::set<std::string> BuiltToolLibraries()
{
    return BuiltNames(GLIMMORA_BUILT_TOOLS);
}

std::vector<std::string> BuiltDefaultEffectPlugins()
{
    // Every library marked as loaded by name: the effect plug-ins and the muxer.
    const std::set<std::string> built = BuiltNames(GLIMMORA_BUILT_PLUGINS);
    std::vector<std::string> names;
    for (const std::string& name : Core::CoreManager::DEFAULT_PLUGINS) {
        if (built.count(name))
            names.push_back(name);
        else
            VLOG(30) << "Effect plug-in " << name << " is not part of this build";
    }
    return names;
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
