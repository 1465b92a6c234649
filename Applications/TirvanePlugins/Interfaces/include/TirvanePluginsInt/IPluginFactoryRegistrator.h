#pragma once

#include <TirvanePluginsInt/IRudidPlugin.h>
#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

// What a tool library's entry point "Registrator" receives: it registers one creator under the
// library's plug-in name. The creator later gets the paint-mode registrar and the current paint tool,
// registers the library's paint modes and returns the plug-in.
class TIRVANEPLUGINSINT_EXPORT IPluginFactoryRegistrator
{
public:
    using RudidPluginCreator = std::function<boost::intrusive_ptr<IRudidPlugin>(
        std::weak_ptr<IPaintToolsRegistrator>, std::weak_ptr<IPaintTool>)>;

    virtual void RegisterRudidPlugin(const std::string& name, RudidPluginCreator creator) = 0;
    virtual ~IPluginFactoryRegistrator();
};

}  // namespace Tirvane
}  // namespace Zelbor
