/*
 * Builds a factory by letting each named library register a plug-in creator in it, then runs those
 * creators on request. Create passes the new object to the process-wide loader as a registrator,
 * so the calls to RegisterRudidPlugin arrive while Load is running. CreatePluginsCollection later
 * reads the filled map and makes fresh calls each time.
 */
#include <TirvaneFactory/TirvaneFactory.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <boost/throw_exception.hpp>

#include <mutex>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace {

// One Create at a time in the whole process, registrations included.
std::mutex g_factoryGuard;

const char* const kEntryPoint = "Registrator";

}  // namespace

TirvaneFactory::TirvaneFactory() = default;

TirvaneFactory::~TirvaneFactory() = default;

boost::intrusive_ptr<IPluginFactory> TirvaneFactory::Create(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(g_factoryGuard);

    // Held by a counted pointer before loading starts, so an exception out of Load still releases
    // the factory.
    const boost::intrusive_ptr<TirvaneFactory> factory(new TirvaneFactory);
    // The loader refuses names and folders that could reach a library outside the library folder.
    Core::PluginLoader::Instance().Load(names, kEntryPoint,
                                        static_cast<IPluginFactoryRegistrator*>(factory.get()));
    return factory;
}

std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> TirvaneFactory::CreatePluginsCollection(
    std::weak_ptr<IPaintToolsRegistrator> registrator, std::weak_ptr<IPaintTool> paintTool) const
{
    std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> plugins;
    // Creators run in name order, not list order; an exception from one discards the plug-ins
    // gathered so far.
    for (const auto& [name, creator] : m_creators)
        plugins[name] = creator(registrator, paintTool);
    return plugins;
}

void TirvaneFactory::RegisterRudidPlugin(const std::string& name, RudidPluginCreator creator)
{
    // Checked first because emplace would drop a duplicate without a word.
    if (m_creators.count(name) != 0) {
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error("Rudid plugin with name " + name + " has been already registered!")));
    }
    m_creators.emplace(name, std::move(creator));
}

}  // namespace Tirvane
}  // namespace Zelbor
