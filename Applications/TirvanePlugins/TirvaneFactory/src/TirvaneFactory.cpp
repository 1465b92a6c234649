#include <TirvaneFactory/TirvaneFactory.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>
#include <boost/throw_exception.hpp>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace Zelbor {
namespace Tirvane {
namespace {

// One Create at a time in the whole process, registrations included.
std::mutex g_factoryGuard;

const char* const kEntryPoint = "Registrator";

// A plug-in name goes into a file name: only letters, digits, '_' and '-' are taken, so that no
// name can reach a library outside the plug-in folder.
bool IsPlainModuleName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// The loader opens plug-ins from its own folder when one is set, otherwise from the application's library
// folder. A folder of its own is taken only when it is absolute and lies inside the library folder.
bool PluginFolderIsInLibraryFolder(const std::string& folder)
{
    if (folder.empty())
        return true;
    fs::path path = fs::u8path(folder);
    if (!path.is_absolute())
        return false;
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    if (error)
        canonical = path.lexically_normal();
    const fs::path libraries = fs::u8path(Core::GetLibraryPath(Core::SysPathLibraries).utf8string());
    const fs::path relative = canonical.lexically_relative(libraries);
    return !relative.empty() && *relative.begin() != "..";
}

// The names that may be handed to the loader, in list order; every other name is logged and left out.
std::vector<std::string> LoadableNames(const std::vector<std::string>& names)
{
    std::vector<std::string> loadable;
    loadable.reserve(names.size());
    for (const std::string& name : names) {
        if (IsPlainModuleName(name))
            loadable.push_back(name);
        else
            LOG(ERROR) << "Plugin name '" << name << "' is not a plain module name; it is not loaded.";
    }
    return loadable;
}

}  // namespace

TirvaneFactory::TirvaneFactory() = default;

TirvaneFactory::~TirvaneFactory() = default;

boost::intrusive_ptr<IPluginFactory> TirvaneFactory::Create(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(g_factoryGuard);

    const boost::intrusive_ptr<TirvaneFactory> factory(new TirvaneFactory);
    Core::PluginLoader& loader = Core::PluginLoader::Instance();
    const std::string folder = loader.GetPluginFolder();
    if (PluginFolderIsInLibraryFolder(folder)) {
        loader.Load(LoadableNames(names), kEntryPoint,
                    static_cast<IPluginFactoryRegistrator*>(factory.get()));
    } else {
        LOG(ERROR) << "Plugin folder '" << folder
                   << "' is not inside the application's library folder; no plugins are loaded.";
    }
    return factory;
}

std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> TirvaneFactory::CreatePluginsCollection(
    std::weak_ptr<IPaintToolsRegistrator> registrator, std::weak_ptr<IPaintTool> paintTool) const
{
    std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> plugins;
    for (const auto& [name, creator] : m_creators)
        plugins[name] = creator(registrator, paintTool);
    return plugins;
}

void TirvaneFactory::RegisterRudidPlugin(const std::string& name, RudidPluginCreator creator)
{
    if (m_creators.count(name) != 0) {
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error("Rudid plugin with name " + name + " has been already registered!")));
    }
    m_creators.emplace(name, std::move(creator));
}

}  // namespace Tirvane
}  // namespace Zelbor
